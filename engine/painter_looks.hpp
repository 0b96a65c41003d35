#pragma once
// What the painter's looks fall back to where the style sheet leaves a field out (the app's sheet,
// assets/styles.json, sets them all; a test's small sheet need not), and small rules its parts
// share.

#include <algorithm>
#include <cmath>

#include "engine/placement.hpp"
#include "engine/style.hpp"
#include "engine/text_setter.hpp"

namespace pm::engine::painting {

inline constexpr Color kText{244, 246, 248, 255};
inline constexpr Color kAccent{255, 107, 61, 255};
inline constexpr Color kTrack{42, 54, 70, 255};
inline constexpr float kDefaultFontSize = 32;
inline constexpr float kDefaultTabStop = 80;
// Children of a control that cannot be used are drawn this opaque.
inline constexpr float kDisabledOpacity = 0.45f;

inline HAlign alignOf(const Style& s) {
    if (s.align == "center") return HAlign::Center;
    if (s.align == "right") return HAlign::Right;
    return HAlign::Left;
}

inline float alignedX(const Box& area, float width, HAlign a) {
    switch (a) {
        case HAlign::Center:
            return area.x + (area.w - width) / 2;
        case HAlign::Right:
            return area.x + area.w - width;
        case HAlign::Left:
            break;
    }
    return area.x;
}

inline float alignedY(const Box& area, float height, const Style& s) {
    if (s.valign == "middle") return area.y + (area.h - height) / 2;
    if (s.valign == "bottom") return area.y + area.h - height;
    return area.y;
}

inline int pixelSizeOf(const Style& s, const Box& box) {
    return std::max(
        1, static_cast<int>(std::lround(s.fontSize.value_or(kDefaultFontSize) * box.scale)));
}

}  // namespace pm::engine::painting
