#pragma once
// How wide and tall text is, so the engine can lay text out (wrap, shrink, cut, tab stops) the
// same way for every front end. Each form measures with the font it draws with. Sizes and
// results are in reference pixels; a form that draws at another pixel density measures at its
// own size and scales back, so layout is the same at any density.

#include <string_view>

namespace pm::engine {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // The advance width of one run of text (no line breaks or tabs) at `size` pixels.
    [[nodiscard]] virtual float width(std::string_view text, float size, bool bold) const = 0;
    // The distance from one line's top to the next at `size` pixels.
    [[nodiscard]] virtual float lineHeight(float size, bool bold) const = 0;
};

}  // namespace pm::engine
