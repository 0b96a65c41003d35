#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/picture_file.hpp"
#include "platform/texture.hpp"

namespace pm::platform {

class PngError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The limits of core/picture_file, for the codec's callers.
using core::kMaxPicturePixels;
using core::kMaxPictureSide;

// PNG to and from RGBA8 textures. Throws PngError on data that is not a PNG it can decode, and on
// a picture larger than the limits above.
[[nodiscard]] Texture decodePng(std::span<const std::uint8_t> bytes);
// alpha=false writes 24-bit RGB (the alpha channel is dropped).
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Texture& texture, bool alpha = true);

}  // namespace pm::platform
