#pragma once
// Text metrics from the canvas's measureText with DejaVu Sans, the font the desktop draws with
// (loaded by the page before the first frame), so text wraps and shrinks as on the desktop.

#include "engine/font_metrics.hpp"

namespace pm::platform::web {

class CanvasFontMetrics final : public engine::FontMetrics {
  public:
    [[nodiscard]] float width(std::string_view text, float size, bool bold) const override;
    [[nodiscard]] float lineHeight(float size, bool bold) const override;
};

}  // namespace pm::platform::web
