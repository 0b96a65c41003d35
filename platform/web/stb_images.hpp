#pragma once
// PNG in the browser build: stb_image and stb_image_write (Debian's libstb-dev, header-only,
// compiled into the module), in place of libspng, which emscripten's sysroot lacks.

#include "platform/images.hpp"

namespace pm::platform::web {

class StbImages final : public Images {
  public:
    // Throws std::runtime_error on anything but a PNG it can decode.
    [[nodiscard]] Texture decodePng(std::span<const std::uint8_t> bytes) const override;
    [[nodiscard]] std::vector<std::uint8_t> encodePng(const Texture& texture,
                                                      bool alpha) const override;
};

}  // namespace pm::platform::web
