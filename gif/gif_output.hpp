#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "gif/gif_file.hpp"

namespace pm::gif {

// The byte writer the GIF blocks are written through. It fails loudly: every write to a stream
// checks it, so a full disk or a closed file surfaces as an exception instead of a short file;
// a GifFile throws its own errors, which pass through unchanged.
class GifOutput {
  public:
    // `name` only appears in error messages.
    GifOutput(std::ostream& stream, std::filesystem::path name);
    // Bytes are collected and handed to the file in large pieces.
    explicit GifOutput(GifFile& file);

    void writeByte(std::uint8_t value);
    void writeBytes(std::span<const std::uint8_t> bytes);
    void writeUInt16(std::uint16_t value);  // little-endian, as everywhere in GIF
    void writeAscii(std::string_view text);
    // Pushes buffered bytes to the stream's or file's destination and checks that they arrived.
    void flush();

  private:
    void check();
    void append(const void* data, std::size_t size);

    std::ostream* stream_ = nullptr;
    GifFile* file_ = nullptr;
    std::vector<std::uint8_t> pending_;  // for a file
    std::filesystem::path name_;
};

}  // namespace pm::gif
