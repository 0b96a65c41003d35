#pragma once
// The SDL rasterizer without a window: a software renderer over a 720 x 1280 surface that draws a
// draw list exactly as the desktop window does at one pixel per reference pixel, and hands back
// the picture. Making one loads the fonts: reuse it across captures.

#include <memory>

#include "engine/picture_rasterizer.hpp"

namespace pm::platform::sdl_render {

class SdlFonts;
class SdlRasterizer;

class OffscreenRasterizer final : public engine::PictureRasterizer {
  public:
    OffscreenRasterizer();
    ~OffscreenRasterizer() override;
    OffscreenRasterizer(const OffscreenRasterizer&) = delete;
    OffscreenRasterizer& operator=(const OffscreenRasterizer&) = delete;

    [[nodiscard]] const engine::FontMetrics& metrics() const override;
    [[nodiscard]] std::optional<Texture> render(const engine::DrawList& list) override;

  private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
};

}  // namespace pm::platform::sdl_render
