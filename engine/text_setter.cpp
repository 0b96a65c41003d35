/*
 * Turns text specs into positioned runs and finds the pixel size at which a text fits a box. Both
 * jobs run the same layoutText pass, with a measuring callback bound to one size and weight, and
 * remember the answer in a map keyed by the whole request. Each lookup stamps its entry with the
 * current frame, and endFrame() advances that counter and drops stale entries from both maps.
 */
#include "engine/text_setter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/text_layout.hpp"

namespace pm::engine {
namespace {

// A block unused for this many frames is dropped (a stopwatch makes a new text every frame).
constexpr std::uint64_t kKeepFrames = 90;

}  // namespace

float TextSetter::lineWidth(const std::string& text, int pixelSize, bool bold) const {
    if (text.empty()) return 0;
    return metrics_.width(text, static_cast<float>(pixelSize), bold);
}

float TextSetter::lineHeight(int pixelSize, bool bold) const {
    return metrics_.lineHeight(static_cast<float>(pixelSize), bold);
}

// The reference points into a std::map node, so later insertions leave it valid; it lasts until
// endFrame() drops the entry.
const TextBlock& TextSetter::block(const TextSpec& spec) {
    auto it = blocks_.find(spec);
    if (it != blocks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.block;
    }
    const auto measure = [&](const std::string& s) {
        return lineWidth(s, spec.pixelSize, spec.bold);
    };
    const auto lines = layoutText(spec.text, measure, static_cast<float>(spec.wrapWidth),
                                  static_cast<float>(spec.tabStop), spec.breakWords);
    Cached cached;
    cached.lastUsed = frame_;
    TextBlock& b = cached.block;
    b.lineHeight = lineHeight(spec.pixelSize, spec.bold);
    // The widest line must be known before any run is placed, because centre and right offsets are
    // taken from it.
    for (const auto& l : lines) b.width = std::max(b.width, l.width);
    b.height = b.lineHeight * static_cast<float>(lines.size());
    float y = 0;
    for (const auto& line : lines) {
        // Whole pixels, so a centred line does not fall between them.
        float offset = 0;
        // In a block 100 wide, a line of 75 leaves 25, and half of that, 12.5, becomes 12.
        if (spec.align == HAlign::Center) offset = std::floor((b.width - line.width) / 2);
        if (spec.align == HAlign::Right) offset = b.width - line.width;
        for (const auto& run : line.runs) b.runs.push_back({offset + run.x, y, run.text});
        y += b.lineHeight;
    }
    return blocks_.emplace(spec, std::move(cached)).first->second.block;
}

int TextSetter::fittingSize(const TextSpec& spec, int maxWidth, int maxHeight, bool preferOneLine) {
    const auto key = std::make_tuple(spec, maxWidth, maxHeight, preferOneLine);
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.second = frame_;
        return it->second.first;
    }
    const auto fitsAt = [&](int size, int wrapWidth) {
        const auto measure = [&](const std::string& s) { return lineWidth(s, size, spec.bold); };
        const auto lines = layoutText(spec.text, measure, static_cast<float>(wrapWidth),
                                      static_cast<float>(spec.tabStop), spec.breakWords);
        float width = 0;
        for (const auto& l : lines) width = std::max(width, l.width);
        const float height = lineHeight(size, spec.bold) * static_cast<float>(lines.size());
        return width <= static_cast<float>(maxWidth) && height <= static_cast<float>(maxHeight);
    };
    const auto step = [](int size) { return std::max(1, size / 16); };
    int found = -1;
    // A line break in the text already rules out a single line, so such a text goes straight to
    // the wrapped search.
    if (preferOneLine && spec.text.find('\n') == std::string::npos) {
        const int smallestOneLine = std::max(8, spec.pixelSize * 3 / 4);
        // Passing 0 as the wrap width turns wrapping off. From 32 the sizes tried are 32, 30, 29
        // and so on down to 24, as the step is a sixteenth of the size but at least 1.
        for (int size = spec.pixelSize; size >= smallestOneLine && found < 0; size -= step(size))
            if (fitsAt(size, 0)) found = size;
    }
    const int smallest = std::max(8, spec.pixelSize * 6 / 10);
    for (int size = spec.pixelSize; size > smallest && found < 0; size -= step(size))
        if (fitsAt(size, spec.wrapWidth)) found = size;
    // The smallest size is returned without being measured, so the text may still overflow the box
    // at that size.
    if (found < 0) found = smallest;
    fits_[key] = {found, frame_};
    return found;
}

void TextSetter::endFrame() {
    ++frame_;
    // An entry last used in frame 10 survives while the counter is at most 100 and goes when it
    // reaches 101.
    std::erase_if(fits_, [&](const auto& e) { return frame_ - e.second.second > kKeepFrames; });
    std::erase_if(blocks_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
}

}  // namespace pm::engine
