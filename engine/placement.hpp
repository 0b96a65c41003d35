#pragma once
// Where widgets land on the screen, in reference pixels (y down). Drawing, hit-testing and app
// code use these same rules: a widget's rect is in its parent's space, scale applies about the
// widget's centre and to everything inside it, rotation adds up from the root and turns a widget
// about its own centre, and a scrolling list moves its content up by its scroll offset and clips
// it to its own rect.

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/widget.hpp"
#include "engine/widgets.hpp"

namespace pm::engine {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float scale = 1;     // overall scale of the widget
    float rotation = 0;  // overall rotation, degrees counter-clockwise

    // Whether the point lies on the box as drawn, turned by its rotation about its centre.
    [[nodiscard]] bool contains(float px, float py) const;
    [[nodiscard]] float centreX() const { return x + w / 2; }
    [[nodiscard]] float centreY() const { return y + h / 2; }
    [[nodiscard]] Box inset(float d) const {
        return {x + d, y + d,   std::max(0.0f, w - 2 * d), std::max(0.0f, h - 2 * d),
                scale, rotation};
    }
};

// A clip rectangle; `unlimited` when nothing clips.
struct Clip {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
    [[nodiscard]] Clip intersect(const Box& b) const {
        return {std::max(x0, b.x), std::max(y0, b.y), std::min(x1, b.x + b.w),
                std::min(y1, b.y + b.h)};
    }
    [[nodiscard]] bool contains(float px, float py) const {
        return px >= x0 && px < x1 && py >= y0 && py < y1;
    }
    [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    [[nodiscard]] bool unlimited() const { return x0 <= -1e8f && x1 >= 1e8f; }
};

[[nodiscard]] Box rootBox(const Widget& root);
// The box of `child` inside `parent`'s box; `parent` is the child's parent widget.
[[nodiscard]] Box childBox(const Box& parentBox, const Widget& parent, const Widget& child);
// The clip that applies to the children of `w` (a scrolling list clips to itself).
[[nodiscard]] Clip clipForChildren(const Clip& clip, const Box& box, const Widget& w);

// The box of any widget of the tree and the clip it is drawn under, computed from the root.
struct Placed {
    Box box;
    Clip clip;
};
[[nodiscard]] Placed placementOf(const Widget& w);

// A widget's rectangle on the screen (reference pixels, y down, before rotation), e.g. to read
// back what it shows.
[[nodiscard]] Rect screenRectOf(const Widget& w);

// The track and handle of a slider in its box, and the value under screen x.
struct SliderGeometry {
    float trackX0 = 0, trackX1 = 0, centreY = 0, handleRadius = 0;
};
[[nodiscard]] SliderGeometry sliderGeometry(const Box& box);
[[nodiscard]] float sliderValueAt(const Box& box, float x);

// The rows of an open drop-down's list: below the drop-down, or above it when they do not fit.
[[nodiscard]] std::vector<Box> dropdownRows(const Box& dropdown, std::size_t count,
                                            float screenHeight);

}  // namespace pm::engine
