#pragma once
// Reads the first picture of a GIF (87a or 89a): the logical screen with the first image drawn
// on it, as RGBA, row by row from the top-left corner. Pixels the image leaves uncovered, and
// those of its transparent colour, are transparent black. Everything after the first image is
// not read, so a long animation costs no more than one frame.

#include <cstdint>
#include <span>
#include <vector>

#include "gif/gif_frame_reader.hpp"

namespace pm::gif {

struct FirstFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

// The largest screen, and the largest image on it, read, in pixels: bigger ones are refused
// before anything is allocated, whatever their headers say.
inline constexpr std::uint64_t kMaxFirstFramePixels = kMaxFramePixels;

// Throws std::runtime_error, saying what is wrong, for bytes that are not a GIF, a screen of no
// pixels or too many, an image of too many, a file that ends before its first image's data, or
// image data holding a code that cannot occur. Image data that ends early (a file cut short)
// leaves the rest transparent.
[[nodiscard]] FirstFrame readFirstFrame(std::span<const std::uint8_t> bytes);

}  // namespace pm::gif
