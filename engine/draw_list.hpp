#pragma once
// What one frame shows, as a short list of drawing primitives in reference pixels (720 x 1280,
// y down), built by the engine from the scene, its styles, the interaction state and everything
// shown over the app. A front end only turns the list into pixels, at its own pixel size and
// only inside the rectangles that changed; it knows no widget kinds.
//
// Commands are drawn in order, each blended over what is already there. Colours carry their final
// alpha (the widget's opacity is already multiplied in). Clips nest: a PushClip narrows the clip
// to its rectangle intersected with the clip in force, and PopClip restores the one before.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/style.hpp"
#include "platform/texture.hpp"

namespace pm::engine {

struct DrawRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const DrawRect&) const = default;
    [[nodiscard]] bool empty() const { return w <= 0 || h <= 0; }
};

// A rectangle with round corners, filled and/or outlined inside its edge. A circle is a square
// whose radius is half its side. `fill` or `border` with alpha 0 is not drawn.
struct DrawRoundRect {
    DrawRect box;
    float radius = 0;
    Color fill{0, 0, 0, 0};
    Color border{0, 0, 0, 0};
    float borderWidth = 0;
    bool operator==(const DrawRoundRect&) const = default;
};

enum class DrawFill : std::uint8_t { Vertical, Horizontal, Radial };

// A region of a texture drawn into `dst`, turned `rotation` degrees counter-clockwise about the
// centre of `dst`. With `fill` below 1 only part is drawn: Vertical keeps the bottom `fill` of it,
// Horizontal the left `fill`, Radial a pie from the top running clockwise (in the picture's own
// frame, before the turn). Without a texture the part is filled with `tint` (a solid picture).
// The texture's `version` tells a rasterizer when to upload it again.
struct DrawImage {
    platform::TexturePtr texture;
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    DrawRect dst;
    float rotation = 0;
    float fill = 1;
    DrawFill method = DrawFill::Vertical;
    Color tint{255, 255, 255, 255};
    float radius = 0;  // corners of a solid (texture-less) image
    std::uint64_t version = 0;  // the texture's version when the command was made
    bool operator==(const DrawImage&) const = default;
};

// One run of text on one line, already laid out by the engine: `x` is the left end of the run,
// `y` the top of its line box (the line box is the font's line height at `size`), `size` the
// font's pixel size in reference pixels. Single line, no tabs, no wrapping.
struct DrawText {
    std::string text;
    float x = 0, y = 0;
    float size = 32;
    bool bold = false;
    Color colour{255, 255, 255, 255};
    bool operator==(const DrawText&) const = default;
};

// A straight line `width` thick with square ends.
struct DrawLine {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width = 1;
    Color colour{255, 255, 255, 255};
    bool operator==(const DrawLine&) const = default;
};

struct DrawPushClip {
    DrawRect rect;
    bool operator==(const DrawPushClip&) const = default;
};
struct DrawPopClip {
    bool operator==(const DrawPopClip&) const = default;
};

using DrawCommand =
    std::variant<DrawRoundRect, DrawImage, DrawText, DrawLine, DrawPushClip, DrawPopClip>;

struct DrawList {
    float width = 720, height = 1280;  // the reference screen
    Color clear{14, 20, 27, 255};      // what the screen shows under every command
    std::vector<DrawCommand> commands;
};

}  // namespace pm::engine
