#pragma once
// Reading a picture file without trusting it: its header is read and judged before its body.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pm::core {

// Pictures this app handles are camera frames and screen captures. A file declaring more than
// this is refused before memory is spent on it: its header alone can ask for gigabytes.
inline constexpr std::uint32_t kMaxPictureSide = 8192;
inline constexpr std::uint64_t kMaxPicturePixels = 40'000'000;

// Throws std::runtime_error naming the size when w x h is beyond the limits above.
void refuseLargePicture(std::uint32_t width, std::uint32_t height);

// The largest a PNG file of w x h can be: every pixel at 16 bits a channel with alpha, stored
// uncompressed, plus room for the chunks around the pixels (text, colour profile).
[[nodiscard]] std::uintmax_t largestPngFileOf(std::uint32_t width, std::uint32_t height);

// The whole PNG file, read only after its first 33 bytes show a PNG header of a size within the
// limits above and the file is no larger than a PNG of that size can be. A 4 GB file of zeros
// or a header asking for a billion pixels costs a read of 33 bytes. Throws std::runtime_error
// ("cannot decode PNG: ...") for anything else, as file_io's reads do for unreadable files.
[[nodiscard]] std::vector<std::uint8_t> readPngFile(const std::filesystem::path& file);

}  // namespace pm::core
