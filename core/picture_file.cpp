#include "core/picture_file.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/file_io.hpp"

namespace pm::core {
namespace {

// The signature, then the first chunk, which must be IHDR of 13 bytes: width, height, ...
constexpr std::array<std::uint8_t, 16> kStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
constexpr std::size_t kHeaderBytes = 33;  // signature 8, IHDR length, type, 13 bytes, CRC

// A colour profile, EXIF and text chunks of a camera or an editor stay well under this.
constexpr std::uintmax_t kRoomAroundPixels = 16u << 20;

std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | std::uint32_t{b[at + 3]};
}

}  // namespace

void refuseLargePicture(std::uint32_t width, std::uint32_t height) {
    if (width > kMaxPictureSide || height > kMaxPictureSide ||
        std::uint64_t{width} * height > kMaxPicturePixels)
        throw std::runtime_error("cannot decode PNG: the picture is " + std::to_string(width) +
                                 " x " + std::to_string(height) + ", larger than the " +
                                 std::to_string(kMaxPictureSide) + " pixels a side and " +
                                 std::to_string(kMaxPicturePixels / 1'000'000) +
                                 " megapixels this app takes");
}

std::uintmax_t largestPngFileOf(std::uint32_t width, std::uint32_t height) {
    // A filter byte and 8 bytes a pixel per row; stored deflate blocks add 5 bytes in 65535.
    const std::uintmax_t raw = std::uintmax_t{height} * (1 + std::uintmax_t{width} * 8);
    return raw + raw / 8192 + kRoomAroundPixels;
}

std::vector<std::uint8_t> readPngFile(const std::filesystem::path& file) {
    const FileStart start = readFileStart(file, kHeaderBytes);
    if (start.bytes.size() < kHeaderBytes ||
        !std::equal(kStart.begin(), kStart.end(), start.bytes.begin()))
        throw std::runtime_error("cannot decode PNG: '" + file.string() +
                                 "' does not start as a PNG file");
    const std::uint32_t width = bigEndian(start.bytes, 16);
    const std::uint32_t height = bigEndian(start.bytes, 20);
    refuseLargePicture(width, height);
    const std::uintmax_t largest = largestPngFileOf(width, height);
    if (start.fileSize > largest)
        throw std::runtime_error("cannot decode PNG: '" + file.string() + "' is " +
                                 std::to_string(start.fileSize) +
                                 " bytes, more than a picture of " + std::to_string(width) + " x " +
                                 std::to_string(height) + " can take");
    return readAllBytes(file, static_cast<std::size_t>(largest));
}

}  // namespace pm::core
