#pragma once
// What changed between two frames' draw lists, as rectangles of the reference screen. A form
// redraws only these: everything that could make a pixel differ (a command that appears,
// disappears, changes or moves, a clip that changes) is inside them.
//
// The two lists are matched as a common subsequence of equal commands under equal clips; each
// command outside it damages the box it covers on the screen. Equal commands in the same order
// draw the same pixels, so the rest of the screen is left as it is.

#include <vector>

#include "engine/draw_list.hpp"
#include "engine/font_metrics.hpp"

namespace pm::engine {

// The part of the screen a drawing command may touch (text by its advance and line height, with
// room for glyphs that reach past them); empty for a clip command.
[[nodiscard]] DrawRect boundsOf(const DrawCommand& command, const FontMetrics& metrics);

// The rectangles to redraw to turn `before` into `after`; none when they draw the same. Close
// rectangles are joined, and many become the box around them all.
[[nodiscard]] std::vector<DrawRect> damageBetween(const DrawList& before, const DrawList& after,
                                                  const FontMetrics& metrics);

// The smallest rectangle holding both.
[[nodiscard]] DrawRect unite(const DrawRect& a, const DrawRect& b);
[[nodiscard]] DrawRect intersect(const DrawRect& a, const DrawRect& b);

}  // namespace pm::engine
