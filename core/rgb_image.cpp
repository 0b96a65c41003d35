/*
 * Builds packed 24-bit pictures and changes their pixels: quarter turns, scaling into a box and
 * stamping short texts. Access by coordinates goes through offsetOf, which checks no bounds, so
 * callers must keep x and y inside the picture. Turning and fitting leave their source alone and
 * return a new picture, while stamping writes into the one it is given. Text is drawn from a fixed
 * glyph table; stampable tells beforehand whether the table covers a text, because stampBottomLeft
 * silently drops what it lacks.
 */
#include "core/rgb_image.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace pm::core {

namespace {

// Both factors are widened before the multiplication, so a large picture does not overflow int.
// With a width of 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
std::size_t offsetOf(const RgbImage& image, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
            static_cast<std::size_t>(x)) *
           3;
}

// 5 x 7 glyphs, one row a byte, bit 4 the leftmost column.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
    {':', {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}},
    {' ', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
// The extra column keeps neighbouring glyphs apart.
constexpr int kAdvance = kGlyphWidth + 1;

// Returns null for a character without a glyph; both stampable and stampBottomLeft rely on that to
// recognise one.
const Glyph* glyphOf(char c) {
    for (const auto& g : kGlyphs)
        if (g.c == c) return &g;
    return nullptr;
}

}  // namespace

RgbImage::RgbImage(int w, int h, Rgb fill) : width(w), height(h) {
    // Must come before the resize: a negative size cast to size_t would turn into a huge one. Zero
    // is allowed and gives an empty pixel buffer.
    if (w < 0 || h < 0) throw std::invalid_argument("negative picture size");
    rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = fill.r;
        rgb[i + 1] = fill.g;
        rgb[i + 2] = fill.b;
    }
}

// `rgba` must hold w * h * 4 bytes with no padding between rows. The constructor rejects negative
// sizes before the pixel count is computed, and a count of 0 never reads the pointer.
RgbImage RgbImage::fromRgba(int w, int h, const std::uint8_t* rgba) {
    RgbImage image(w, h);
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (std::size_t i = 0; i < n; ++i) std::memcpy(&image.rgb[i * 3], rgba + i * 4, 3);
    return image;
}

Rgb RgbImage::at(int x, int y) const {
    const auto o = offsetOf(*this, x, y);
    return {rgb[o], rgb[o + 1], rgb[o + 2]};
}

void RgbImage::set(int x, int y, Rgb c) {
    const auto o = offsetOf(*this, x, y);
    rgb[o] = c.r;
    rgb[o + 1] = c.g;
    rgb[o + 2] = c.b;
}

int quarterTurnsOf(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    // llround takes halves away from zero, so 45 degrees gives 1 turn and -45 gives -1.
    const auto turns = static_cast<long long>(std::llround(static_cast<double>(degrees) / 90.0));
    // The remainder of a negative number is negative in C++, hence the added 4: -90 degrees is -1
    // turn, and (-1 + 4) % 4 = 3.
    return static_cast<int>(((turns % 4) + 4) % 4);
}

RgbImage turnedCounterClockwise(const RgbImage& image, int quarterTurns) {
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0) return image;
    const int w = image.width;
    const int h = image.height;
    // An odd number of turns swaps the sides.
    RgbImage out(turns == 2 ? w : h, turns == 2 ? h : w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = 0;
            int ty = 0;
            switch (turns) {
                // In a picture 3 wide and 2 high, the top-right pixel (2, 0) goes to (0, 0) and
                // the top-left (0, 0) goes to (0, 2), the bottom of the left column.
                case 1:  // the top row becomes the left column, read upwards
                    tx = y;
                    ty = w - 1 - x;
                    break;
                case 2:
                    tx = w - 1 - x;
                    ty = h - 1 - y;
                    break;
                default:  // three quarters counter-clockwise: one clockwise
                    tx = h - 1 - y;
                    ty = x;
                    break;
            }
            std::memcpy(&out.rgb[offsetOf(out, tx, ty)], &image.rgb[offsetOf(image, x, y)], 3);
        }
    return out;
}

RgbImage fittedInto(const RgbImage& image, int boxWidth, int boxHeight, Rgb background) {
    RgbImage out(boxWidth, boxHeight, background);
    // An empty source has nothing to scale and would divide by zero below, so the plain background
    // is returned. A negative box size has already thrown in the constructor.
    if (image.width <= 0 || image.height <= 0 || boxWidth <= 0 || boxHeight <= 0) return out;
    // The smaller ratio lets both sides fit: 200 x 50 in a 100 x 100 box gives min(0.5, 2) = 0.5,
    // so 100 x 25, placed 37 rows from the top.
    const double k = std::min(static_cast<double>(boxWidth) / image.width,
                              static_cast<double>(boxHeight) / image.height);
    // The lower bound keeps very thin pictures visible and the divisions by w and h valid: 1000 x
    // 1 in a 100 x 100 box would otherwise round to a height of 0.
    const int w = std::clamp(static_cast<int>(std::lround(image.width * k)), 1, boxWidth);
    const int h = std::clamp(static_cast<int>(std::lround(image.height * k)), 1, boxHeight);
    const int left = (boxWidth - w) / 2;
    const int top = (boxHeight - h) / 2;
    // Source columns [x0[i], x0[i + 1]) fall under target column i; at least one each.
    std::vector<int> cols(static_cast<std::size_t>(w) + 1);
    for (int i = 0; i <= w; ++i)
        cols[static_cast<std::size_t>(i)] =
            static_cast<int>(static_cast<long long>(i) * image.width / w);
    for (int ty = 0; ty < h; ++ty) {
        const int y0 = static_cast<int>(static_cast<long long>(ty) * image.height / h);
        // When enlarging, neighbouring row bounds can coincide, so at least one source row is
        // forced and source pixels simply repeat. The columns get the same treatment through x1.
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(ty + 1) *
                                                         image.height / h));
        for (int tx = 0; tx < w; ++tx) {
            const int x0 = cols[static_cast<std::size_t>(tx)];
            const int x1 = std::max(x0 + 1, cols[static_cast<std::size_t>(tx) + 1]);
            unsigned r = 0, g = 0, b = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* p = &image.rgb[offsetOf(image, x0, y)];
                for (int x = x0; x < x1; ++x, p += 3) {
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
            }
            // Adding n / 2 before dividing rounds to nearest instead of down: a sum of 5 over 2
            // pixels gives 3.
            const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            out.set(left + tx, top + ty,
                    {static_cast<std::uint8_t>((r + n / 2) / n),
                     static_cast<std::uint8_t>((g + n / 2) / n),
                     static_cast<std::uint8_t>((b + n / 2) / n)});
        }
    }
    return out;
}

// An empty text counts as stampable.
bool stampable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return glyphOf(c) != nullptr; });
}

void stampBottomLeft(RgbImage& image, std::string_view text, int scale, int margin) {
    constexpr Rgb kInk{250, 250, 250};
    constexpr Rgb kOutline{16, 16, 16};
    scale = std::max(scale, 1);
    // Top row of the text. A height of 100 with margin 4 and scale 2 gives 100 - 4 - 14 = 82, so
    // the glyphs fill rows 82 to 95. It can be negative in a small picture.
    const int top = image.height - margin - kGlyphHeight * scale;
    // Clips here because set does not check bounds, and both the outline and a long text can run
    // past the edges.
    const auto plot = [&](int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < image.width && y < image.height) image.set(x, y, c);
    };
    // Two passes: every outline first, so a neighbouring glyph's outline never covers ink.
    for (int pass = 0; pass < 2; ++pass) {
        int left = margin;
        for (const char c : text) {
            const Glyph* g = glyphOf(c);
            // Skipping also leaves `left` where it is, so an unknown character makes no gap.
            if (!g) continue;
            for (int row = 0; row < kGlyphHeight; ++row)
                for (int col = 0; col < kGlyphWidth; ++col) {
                    if (!(g->rows[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
                    const int x = left + col * scale;
                    const int y = top + row * scale;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            if (pass == 1) {
                                plot(x + dx, y + dy, kInk);
                                continue;
                            }
                            // Stamps the outline at nine offsets, each 0 or scale / 2 + 1 pixels
                            // away: 1 at scale 1, 2 at scales 2 and 3. These also land on ink
                            // pixels of the same glyph, which the second pass restores.
                            for (int oy = -1; oy <= 1; ++oy)
                                for (int ox = -1; ox <= 1; ++ox)
                                    plot(x + dx + ox * scale / 2 + ox, y + dy + oy * scale / 2 + oy,
                                         kOutline);
                        }
                }
            left += kAdvance * scale;
        }
    }
}

}  // namespace pm::core
