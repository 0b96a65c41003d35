#pragma once
// Turns the engine's draw list into pixels on the page's canvas (Canvas 2D), at the canvas's real
// pixel size (the device's pixel ratio), inside the damaged rectangles only. Textures are uploaded
// to the page once per version (js/canvas.js keeps them).

#include <span>

#include "engine/draw_list.hpp"
#include "platform/texture.hpp"

namespace pm::platform::web {

class CanvasRasterizer {
  public:
    // `damage` in reference pixels; empty means the whole screen.
    void draw(const engine::DrawList& list, std::span<const engine::DrawRect> damage);
    // The whole list drawn off screen at the texture's size, and read into it.
    void capture(const engine::DrawList& list, Texture& into);

  private:
    void commands(const engine::DrawList& list);
};

}  // namespace pm::platform::web
