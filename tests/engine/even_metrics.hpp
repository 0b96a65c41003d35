#pragma once
// Font metrics for tests: every character is 0.5 of the size wide, a line 1.25 of it tall, so
// layouts can be worked out by hand.

#include <string_view>

#include "engine/font_metrics.hpp"

namespace pm::engine::test {

class EvenMetrics final : public FontMetrics {
  public:
    [[nodiscard]] float width(std::string_view text, float size, bool /*bold*/) const override {
        return static_cast<float>(text.size()) * size / 2;
    }
    [[nodiscard]] float lineHeight(float size, bool /*bold*/) const override {
        return size * 1.25f;
    }
};

}  // namespace pm::engine::test
