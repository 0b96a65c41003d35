#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/texture.hpp"

namespace pm::platform {

// Picture files to and from textures. The scene loader decodes the scene's pictures through this
// service and the app its photos, so neither is tied to one codec library.
class Images {
  public:
    virtual ~Images() = default;
    // Throws std::runtime_error (PngError where the PNG codec serves) on data it cannot decode.
    [[nodiscard]] virtual Texture decodePng(std::span<const std::uint8_t> bytes) const = 0;
    // alpha=false writes 24-bit RGB (the alpha channel is dropped).
    [[nodiscard]] virtual std::vector<std::uint8_t> encodePng(const Texture& texture,
                                                              bool alpha) const = 0;
};

}  // namespace pm::platform
