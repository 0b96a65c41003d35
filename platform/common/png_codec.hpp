#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/texture.hpp"

namespace pm::platform {

class PngError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Pictures this app handles are camera frames and screen captures. A file declaring more than
// this is refused before memory is spent on it: its header alone can ask for gigabytes.
inline constexpr std::uint32_t kMaxPictureSide = 8192;
inline constexpr std::uint64_t kMaxPicturePixels = 40'000'000;

// PNG to and from RGBA8 textures. Throws PngError on data that is not a PNG it can decode, and on
// a picture larger than the limits above.
[[nodiscard]] Texture decodePng(std::span<const std::uint8_t> bytes);
// alpha=false writes 24-bit RGB (the alpha channel is dropped).
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Texture& texture, bool alpha = true);

}  // namespace pm::platform
