#pragma once
// A zip archive of stored (uncompressed) entries, written and read whole in memory. Only what
// a backup needs: no compression, no encryption, no zip64, no folders or links. The reader is
// strict, because its input comes from outside the app: it refuses anything damaged, truncated
// or not written this way with a ZipError that says why, before the caller sees any entry.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pm::core {

class ZipError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ZipEntry {
    std::string name;  // relative, "/"-separated
    std::vector<std::uint8_t> data;
};

// Bounds the reader keeps to; an archive past one is refused, never partly read.
struct ZipLimits {
    std::size_t maxEntries = 100'000;
    std::size_t maxEntryBytes = std::size_t{64} << 20;
    std::size_t maxTotalBytes = std::size_t{1} << 30;
    std::size_t maxNameLength = 255;
};

// Whether `name` is a relative path that stays inside the folder it is unpacked in: not empty,
// "/"-separated parts that are neither empty, "." nor "..", no leading "/", no "\", no ":"
// (a drive), no control characters.
[[nodiscard]] bool isSafeEntryName(std::string_view name);

// The archive's bytes; entries in the order given. Throws ZipError for a name that is not safe,
// a duplicate name, or an archive past what the format holds without zip64.
[[nodiscard]] std::vector<std::uint8_t> writeZip(const std::vector<ZipEntry>& entries);

// Every entry of the archive, in the order of its central directory, each checked against its
// CRC-32. Throws ZipError when the bytes are not such an archive or break a limit.
[[nodiscard]] std::vector<ZipEntry> readZip(std::span<const std::uint8_t> bytes,
                                            const ZipLimits& limits = {});

}  // namespace pm::core
