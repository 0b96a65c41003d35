#pragma once
// A plain 24-bit picture in memory and the few changes a time-lapse frame needs: quarter turns,
// a fit into a box, and a date written into a corner. The pixels themselves are changed here,
// for outputs (such as a GIF) that cannot carry a rotation of their own.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pm::core {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3, rows top to bottom

    RgbImage() = default;
    RgbImage(int w, int h, Rgb fill = {});
    // From RGBA8 rows (alpha dropped).
    [[nodiscard]] static RgbImage fromRgba(int w, int h, const std::uint8_t* rgba);

    [[nodiscard]] Rgb at(int x, int y) const;
    void set(int x, int y, Rgb c);
};

// The number of counter-clockwise quarter turns nearest to a rotation in degrees (positive =
// counter-clockwise, as the views turn photos), 0..3.
[[nodiscard]] int quarterTurnsOf(float degrees);

// The picture turned counter-clockwise by `quarterTurns` quarter turns (any integer).
[[nodiscard]] RgbImage turnedCounterClockwise(const RgbImage& image, int quarterTurns);

// A box of boxWidth x boxHeight filled with `background`, the picture scaled to fit it whole
// (aspect kept) and centred. Shrinking averages every source pixel under a target pixel.
[[nodiscard]] RgbImage fittedInto(const RgbImage& image, int boxWidth, int boxHeight,
                                  Rgb background = {});

// Whether every character of `text` has a glyph in the stamp's small font: digits, space and
// the separators of numeric dates and times (". / - , :").
[[nodiscard]] bool stampable(std::string_view text);
// Writes `text` in light glyphs with a dark outline, each glyph pixel `scale` pixels wide, into
// the bottom-left corner `margin` pixels from the edges. Characters without a glyph are skipped.
void stampBottomLeft(RgbImage& image, std::string_view text, int scale, int margin);

}  // namespace pm::core
