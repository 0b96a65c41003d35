#pragma once
// Where widgets land on the screen. Drawing and hit-testing walk the tree with the same rules:
// a widget's rect is in its parent's space, scale applies about the widget's centre and to
// everything inside it, a scrolling list moves its content up by its scroll offset and clips it
// to its own rect.

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/engine/widget.hpp"
#include "platform/engine/widgets.hpp"

namespace pm::platform::desktop {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float scale = 1;     // overall scale of the widget
    float rotation = 0;  // overall rotation, degrees counter-clockwise

    [[nodiscard]] bool contains(float px, float py) const {
        return px >= x && px < x + w && py >= y && py < y + h;
    }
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

[[nodiscard]] Box rootBox(const engine::Widget& root);
// The box of `child` inside `parent`'s box; `parent` is the child's parent widget.
[[nodiscard]] Box childBox(const Box& parentBox, const engine::Widget& parent,
                           const engine::Widget& child);
// The clip that applies to the children of `w` (a scrolling list clips to itself).
[[nodiscard]] Clip clipForChildren(const Clip& clip, const Box& box, const engine::Widget& w);

// The box of any widget of the tree and the clip it is drawn under, computed from the root.
struct Placed {
    Box box;
    Clip clip;
};
[[nodiscard]] Placed placementOf(const engine::Widget& w);

// The rows of an open drop-down's list: below the drop-down, or above it when they do not fit.
[[nodiscard]] std::vector<Box> dropdownRows(const Box& dropdown, std::size_t count,
                                            float screenHeight);

}  // namespace pm::platform::desktop
