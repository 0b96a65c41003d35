#pragma once

#include <cstdint>
#include <vector>

#include "gif/pixel.hpp"

namespace pm::gif {

// One image of an animation. Pixels run row by row from the top-left corner; the writer does
// not compare their count with Width x Height.
struct Frame {
    std::uint16_t AnimationDelay = 0;  // hundredths of a second
    std::vector<Pixel> Pixels;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint16_t WidthOffset = 0;   // left edge on the logical screen
    std::uint16_t HeightOffset = 0;  // top edge on the logical screen
};

}  // namespace pm::gif
