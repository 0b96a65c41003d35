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

// PNG to and from RGBA8 textures. Throws PngError on data that is not a PNG it can decode.
[[nodiscard]] Texture decodePng(std::span<const std::uint8_t> bytes);
// alpha=false writes 24-bit RGB (the alpha channel is dropped).
[[nodiscard]] std::vector<std::uint8_t> encodePng(const Texture& texture, bool alpha = true);

}  // namespace pm::platform
