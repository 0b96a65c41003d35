#pragma once
// Text blocks laid out for drawing: line breaks, tab stops, word wrap and per-line alignment,
// measured through the form's font metrics, and the size a block shrinks to so that it fits its
// box. Blocks and fitted sizes are kept while they are in use, so a frame that shows the same
// texts as the last one measures nothing.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/font_metrics.hpp"

namespace pm::engine {

enum class HAlign { Left, Center, Right };

struct TextSpec {
    std::string text;
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;        // 0 = no wrapping
    bool breakWords = false;  // cut a word longer than the wrap width (paths in messages)
    int tabStop = 80;
    HAlign align = HAlign::Left;
    auto operator<=>(const TextSpec&) const = default;
};

// A laid-out block: each run placed from the block's top-left corner.
struct TextBlock {
    struct Run {
        float x = 0, y = 0;
        std::string text;
    };
    std::vector<Run> runs;
    float width = 0;
    float height = 0;
    float lineHeight = 0;
};

class TextSetter {
  public:
    explicit TextSetter(const FontMetrics& metrics) : metrics_(metrics) {}

    const TextBlock& block(const TextSpec& spec);
    // The largest pixel size, from spec.pixelSize down to 60 % of it, at which the laid-out text
    // fits maxWidth x maxHeight (wrapping at spec.wrapWidth); the smallest if none. With
    // preferOneLine, a size down to 75 % that keeps a one-paragraph text on one line wins over a
    // larger size that wraps it (button captions).
    [[nodiscard]] int fittingSize(const TextSpec& spec, int maxWidth, int maxHeight,
                                  bool preferOneLine = false);
    [[nodiscard]] float lineWidth(const std::string& text, int pixelSize, bool bold) const;
    [[nodiscard]] float lineHeight(int pixelSize, bool bold) const;
    // Forgets what was not used for a number of frames.
    void endFrame();

  private:
    const FontMetrics& metrics_;
    struct Cached {
        TextBlock block;
        std::uint64_t lastUsed = 0;
    };
    std::map<TextSpec, Cached> blocks_;
    std::map<std::tuple<TextSpec, int, int, bool>, std::pair<int, std::uint64_t>> fits_;
    std::uint64_t frame_ = 0;
};

}  // namespace pm::engine
