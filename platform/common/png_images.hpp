#pragma once
#include "platform/common/png_codec.hpp"
#include "platform/images.hpp"

namespace pm::platform {

// The image service on libspng, for every form that has it (desktop, headless, phone).
class PngImages final : public Images {
  public:
    [[nodiscard]] Texture decodePng(std::span<const std::uint8_t> bytes) const override {
        return platform::decodePng(bytes);
    }
    [[nodiscard]] std::vector<std::uint8_t> encodePng(const Texture& texture,
                                                      bool alpha) const override {
        return platform::encodePng(texture, alpha);
    }
};

}  // namespace pm::platform
