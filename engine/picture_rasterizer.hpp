#pragma once
// A rasterizer that turns a draw list into a picture in memory at reference pixels (720 x 1280):
// what the runner's screenshots and colour checks, and a desktop's screen captures, read. Its
// font metrics are the ones it draws with, so a list laid out with them lands as measured.

#include <memory>
#include <optional>

#include "engine/draw_list.hpp"
#include "engine/font_metrics.hpp"
#include "platform/texture.hpp"

namespace pm::engine {

class PictureRasterizer {
  public:
    virtual ~PictureRasterizer() = default;
    [[nodiscard]] virtual const FontMetrics& metrics() const = 0;
    // The list drawn, as RGBA; nothing from a form that draws nothing (the null rasterizer).
    [[nodiscard]] virtual std::optional<platform::Texture> render(const DrawList& list) = 0;
};

// Made by the rasterizer library the program links: the desktop's where its libraries are built,
// else the null one (fixed font metrics, no pictures).
[[nodiscard]] std::unique_ptr<PictureRasterizer> makePictureRasterizer();

}  // namespace pm::engine
