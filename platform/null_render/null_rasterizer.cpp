// The rasterizer of a build without SDL: it draws nothing, and its font metrics are fixed (every
// character as wide as 0.6 of the size), so text is laid out the same on every machine.
#include <cmath>
#include <memory>

#include "engine/picture_rasterizer.hpp"

namespace pm::platform {
namespace {

class FixedFontMetrics final : public engine::FontMetrics {
  public:
    [[nodiscard]] float width(std::string_view text, float size, bool bold) const override {
        std::size_t characters = 0;
        for (const char c : text)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
        return std::round(static_cast<float>(characters) * size * (bold ? 0.65f : 0.6f));
    }
    [[nodiscard]] float lineHeight(float size, bool /*bold*/) const override {
        return std::round(size * 1.17f);
    }
};

class NullRasterizer final : public engine::PictureRasterizer {
  public:
    [[nodiscard]] const engine::FontMetrics& metrics() const override { return metrics_; }
    [[nodiscard]] std::optional<Texture> render(const engine::DrawList& /*list*/) override {
        return std::nullopt;
    }

  private:
    FixedFontMetrics metrics_;
};

}  // namespace
}  // namespace pm::platform

namespace pm::engine {

std::unique_ptr<PictureRasterizer> makePictureRasterizer() {
    return std::make_unique<platform::NullRasterizer>();
}

}  // namespace pm::engine
