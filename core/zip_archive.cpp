/*
 * Builds and reads zip archives of uncompressed entries, whole in memory. The writer makes one
 * pass that fills the local records and the central directory side by side, then appends the
 * directory and the end record. The reader goes the other way: it finds the end record at the
 * back, walks the directory it points to, and compares each entry with its local header and
 * checksum. Both sides share the signatures, the sizes and the name check, so a change to the
 * written layout must also pass the reader's checks.
 */
#include "core/zip_archive.hpp"

#include <limits>
#include <set>

#include "core/crc32.hpp"

namespace pm::core {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::uint16_t kVersionNeeded = 10;             // 1.0: stored entries
constexpr std::uint16_t kVersionMadeBy = (3 << 8) | 20;  // Unix, 2.0: the mode is in the attributes
constexpr std::uint16_t kUtf8Names = 1 << 11;
// The year counts from 1980 in the bits from 9 up, the month sits at bit 5 and the day at bit 0.
// Month and day count from 1, so an all-zero field would not be a valid date.
constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01: entries carry no time
constexpr std::uint32_t kRegularFileMode = 0100644;
constexpr std::uint32_t kFileTypeMask = 0170000;
constexpr std::uint32_t kRegularFileType = 0100000;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Lowest byte first, as zip fields are stored: 0x04034b50 comes out as 50 4b 03 04.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads little-endian fields of a byte range that is known to hold them.
struct Reader {
    // Nothing here checks a range; every caller must first make sure that the field lies inside
    // the bytes.
    std::span<const std::uint8_t> bytes;
    [[nodiscard]] std::uint16_t u16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
    }
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    [[nodiscard]] std::uint32_t u32(std::size_t at) const {
        return static_cast<std::uint32_t>(bytes[at]) |
               (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
               (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
    }
};

[[noreturn]] void damaged(const std::string& what) {
    throw ZipError("the file is damaged (" + what + ")");
}

}  // namespace

bool isSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // The cast keeps UTF-8 bytes from 0x80 up out of the control range where char is signed.
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\' || c == ':')
            return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second round starts
    // at 2, the name's length, and finds an empty part. For "a/b" the start moves 0, 2, 4 and the
    // loop ends.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::vector<std::uint8_t> writeZip(const std::vector<ZipEntry>& entries) {
    constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    // 0xFFFF in the count field is the zip64 marker, which readZip refuses, so 65534 entries is
    // the most that can be written.
    if (entries.size() >= 0xFFFF) throw ZipError("too many entries for a zip file");
    // Views into the caller's entries, which outlive this set.
    std::set<std::string_view> names;
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> central;
    std::size_t archiveSize = 22;
    // A local header, a directory record, the name in both, and the data. One entry with a 5-byte
    // name and 10 bytes of data makes 22 + 30 + 46 + 10 + 10 = 118 bytes.
    for (const ZipEntry& e : entries) archiveSize += 30 + 46 + 2 * e.name.size() + e.data.size();
    out.reserve(archiveSize);
    for (const ZipEntry& e : entries) {
        if (!isSafeEntryName(e.name) || e.name.size() > 0xFFFF)
            throw ZipError("the entry name '" + e.name + "' is not a safe relative path");
        if (!names.insert(e.name).second) throw ZipError("the entry '" + e.name + "' is twice");
        // Checked before the casts below, which would otherwise silently cut a size or offset to
        // 32 bits.
        if (e.data.size() >= kMax32 || out.size() >= kMax32)
            throw ZipError("the archive is too large for a zip file");
        // Taken before the header is appended, so it points at the entry's local signature, where
        // the directory must lead.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = crc32(e.data);
        const auto size = static_cast<std::uint32_t>(e.data.size());
        const auto nameLength = static_cast<std::uint16_t>(e.name.size());

        put32(out, kLocalSignature);
        put16(out, kVersionNeeded);
        put16(out, kUtf8Names);
        put16(out, 0);  // stored
        put16(out, 0);
        put16(out, kDosDate);
        put32(out, crc);
        // Packed and unpacked size, the same for a stored entry.
        put32(out, size);
        put32(out, size);
        put16(out, nameLength);
        put16(out, 0);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), e.data.begin(), e.data.end());

        put32(central, kCentralSignature);
        put16(central, kVersionMadeBy);
        put16(central, kVersionNeeded);
        put16(central, kUtf8Names);
        put16(central, 0);
        put16(central, 0);
        put16(central, kDosDate);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, nameLength);
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        // With Unix as the maker, the upper 16 bits of the external attributes hold the file mode;
        // readZip shifts them back down.
        put32(central, kRegularFileMode << 16);
        put32(central, offset);
        central.insert(central.end(), e.name.begin(), e.name.end());
    }
    // Covers the directory's offset and length as well, since both are cast to 32 bits below.
    if (out.size() + central.size() >= kMax32)
        throw ZipError("the archive is too large for a zip file");
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, kEndSignature);
    put16(out, 0);
    put16(out, 0);
    // The entries on this disk and in all; readZip takes a difference between them for a split
    // archive.
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put16(out, static_cast<std::uint16_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    // No archive comment, so the end record closes the file.
    put16(out, 0);
    return out;
}

std::vector<ZipEntry> readZip(std::span<const std::uint8_t> bytes, const ZipLimits& limits) {
    const Reader r{bytes};
    // Only picks the message when no end record is found: cut short, or no zip at all.
    const bool startsLikeZip = bytes.size() >= 4 && r.u32(0) == kLocalSignature;
    // The end record is the last thing in the file, followed only by its comment.
    std::size_t end = std::string::npos;
    if (bytes.size() >= kEndSize) {
        // The comment's length is a 16-bit field, so the end record cannot start more than 22 +
        // 65535 bytes before the end of the file.
        const std::size_t lowest =
            bytes.size() > kEndSize + 0xFFFF ? bytes.size() - kEndSize - 0xFFFF : 0;
        // Starts one too high because the condition steps down before the body runs. For a file of
        // 22 bytes it starts at 1, tests 0 and stops, with no unsigned wrap inside the body.
        for (std::size_t at = bytes.size() - kEndSize + 1; at-- > lowest;) {
            // The signature's bytes could also occur inside the comment, so the record must also
            // reach, with its stated comment length, exactly to the end of the file.
            if (r.u32(at) == kEndSignature && at + kEndSize + r.u16(at + 20) == bytes.size()) {
                end = at;
                break;
            }
        }
    }
    if (end == std::string::npos) {
        if (startsLikeZip) throw ZipError("the file is truncated (its zip directory is missing)");
        throw ZipError("the file is not a zip file");
    }
    if (r.u16(end + 4) != 0 || r.u16(end + 6) != 0 || r.u16(end + 8) != r.u16(end + 10))
        throw ZipError("the zip file spans several disks");
    const std::size_t count = r.u16(end + 10);
    const std::size_t centralSize = r.u32(end + 12);
    const std::size_t centralOffset = r.u32(end + 16);
    if (count == 0xFFFF || centralOffset == 0xFFFFFFFF)
        throw ZipError("the zip file needs zip64, which is not read");
    // Subtracting after the first test avoids a sum that could overflow where size_t has 32 bits.
    if (centralOffset > end || centralSize > end - centralOffset)
        throw ZipError("the file is truncated or damaged (its zip directory lies outside it)");
    if (count > limits.maxEntries)
        throw ZipError("the zip file has more than " + std::to_string(limits.maxEntries) +
                       " entries");

    std::vector<ZipEntry> entries;
    std::set<std::string> names;
    std::size_t total = 0;
    std::size_t at = centralOffset;
    const std::size_t centralEnd = centralOffset + centralSize;
    for (std::size_t i = 0; i < count; ++i) {
        // The size test comes first, so the fixed fields read below lie within the directory.
        if (at + kCentralHeaderSize > centralEnd || r.u32(at) != kCentralSignature)
            damaged("its zip directory is broken");
        const std::uint16_t madeBy = r.u16(at + 4);
        const std::uint16_t flags = r.u16(at + 8);
        const std::uint16_t method = r.u16(at + 10);
        const std::uint32_t crc = r.u32(at + 16);
        const std::size_t packed = r.u32(at + 20);
        const std::size_t size = r.u32(at + 24);
        const std::size_t nameLength = r.u16(at + 28);
        const std::size_t extraLength = r.u16(at + 30);
        const std::size_t commentLength = r.u16(at + 32);
        const std::uint32_t attributes = r.u32(at + 38);
        const std::size_t offset = r.u32(at + 42);
        const std::size_t next = at + kCentralHeaderSize + nameLength + extraLength + commentLength;
        if (next > centralEnd) damaged("its zip directory is broken");
        std::string name(reinterpret_cast<const char*>(bytes.data() + at + kCentralHeaderSize),
                         nameLength);
        // The record is fully read, so the position can move on; what follows uses only the copied
        // fields and the entry's own offset.
        at = next;

        if (flags & 1) throw ZipError("the entry '" + name + "' is encrypted");
        if (method != 0) throw ZipError("the entry '" + name + "' is compressed; a backup is not");
        // Bit 3 means that the sizes and checksum follow the data instead of standing in the local
        // header, which the comparison further down relies on.
        if (flags & (1 << 3) || packed != size) damaged("the entry '" + name + "' has no size");
        if (nameLength > limits.maxNameLength || !isSafeEntryName(name))
            throw ZipError("the entry name '" + name + "' would lead outside its folder");
        // A Unix mode without a file type (as some writers leave it) is a plain file too.
        const std::uint32_t fileType = (attributes >> 16) & kFileTypeMask;
        // The upper attribute bits are a Unix mode only when the maker's high byte is 3. A mode of
        // 0100644 masks to 0100000 and passes; a folder's 0040000 is refused.
        if ((madeBy >> 8) == 3 && fileType != 0 && fileType != kRegularFileType)
            throw ZipError("the entry '" + name + "' is a link or a folder, not a file");
        if (!names.insert(name).second) throw ZipError("the entry '" + name + "' is twice");
        if (size > limits.maxEntryBytes)
            throw ZipError("the entry '" + name + "' is larger than " +
                           std::to_string(limits.maxEntryBytes >> 20) + " MiB");
        // Each size has passed the entry limit and the total is tested after every addition, so
        // the sum stops soon after crossing its limit.
        total += size;
        if (total > limits.maxTotalBytes)
            throw ZipError("the entries are larger than " +
                           std::to_string(limits.maxTotalBytes >> 20) + " MiB in all");

        // The local header repeats what the directory says; the data follows it.
        if (offset > centralOffset || centralOffset - offset < kLocalHeaderSize ||
            r.u32(offset) != kLocalSignature)
            damaged("the entry '" + name + "' is not where the directory says");
        // The extra field may differ in length between the two headers, so the start of the data
        // is worked out from the local one.
        const std::size_t localName = r.u16(offset + 26);
        const std::size_t localExtra = r.u16(offset + 28);
        const std::size_t data = offset + kLocalHeaderSize + localName + localExtra;
        // The data has to end before the directory begins; the first test keeps the subtraction
        // from wrapping.
        if (data > centralOffset || size > centralOffset - data)
            damaged("the entry '" + name + "' runs past its end");
        if (r.u16(offset + 8) != method || r.u32(offset + 14) != crc ||
            r.u32(offset + 18) != packed || r.u32(offset + 22) != size || localName != nameLength ||
            std::string_view(
                reinterpret_cast<const char*>(bytes.data() + offset + kLocalHeaderSize),
                localName) != name)
            damaged("the entry '" + name + "' does not match the directory");
        const auto content = bytes.subspan(data, size);
        if (crc32(content) != crc) damaged("the checksum of '" + name + "' does not match");
        // The name can be moved out because the set of names holds its own copy.
        entries.push_back({std::move(name), {content.begin(), content.end()}});
    }
    // The records must fill the directory exactly; bytes left over mean that its count or its size
    // is wrong.
    if (at != centralEnd) damaged("its zip directory is broken");
    return entries;
}

}  // namespace pm::core
