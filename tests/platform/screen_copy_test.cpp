// Reading back a rectangle of the screen, y counted up from the bottom on both sides.
#include "platform/common/screen_copy.hpp"

#include <gtest/gtest.h>

namespace pm::platform {
namespace {

// A screen whose every pixel says where it is: red = x, green = y from the top.
Texture numberedScreen(int w, int h) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = &t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    return t;
}

// The screen pixel (x, y from the top) a texture pixel came from; (-1, -1) if none was copied.
std::pair<int, int> sourceOf(const Texture& t, int x, int y) {
    const auto* p = &t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                             static_cast<std::size_t>(x)) *
                            4];
    if (p[2] != 7) return {-1, -1};
    return {p[0], p[1]};
}

TEST(ScreenCopy, RectanglesAndDestinationsCountFromTheLowerLeft) {
    const Texture screen = numberedScreen(40, 60);
    struct Case {
        const char* what;
        ScreenRect rect;
        int texW, texH, destX, destY;
        // texture pixel -> screen pixel (top-down), or -1 -1 for one left alone
        int tx, ty, sx, sy;
    };
    const Case cases[] = {
        // The capture of the comparison: a rectangle from (0, H - th), as wide and high as the
        // screen, into a smaller texture: the texture shows the screen's top-left corner.
        {"top-left corner, texture's top row", {0, 60 - 10, 40, 60}, 12, 10, 0, 0, 0, 0, 0, 0},
        {"top-left corner, texture's last pixel", {0, 60 - 10, 40, 60}, 12, 10, 0, 0, 11, 9, 11, 9},
        {"the bottom row of the screen", {0, 0, 40, 1}, 40, 1, 0, 0, 5, 0, 5, 59},
        {"a rectangle inside the screen", {10, 20, 5, 5}, 5, 5, 0, 0, 0, 4, 10, 39},
        {"a rectangle inside the screen, its top row", {10, 20, 5, 5}, 5, 5, 0, 0, 0, 0, 10, 35},
        {"offset into the texture", {0, 0, 2, 2}, 4, 4, 2, 1, 2, 2, 0, 59},
        {"offset into the texture, one row up", {0, 0, 2, 2}, 4, 4, 2, 1, 3, 1, 1, 58},
        {"texture pixels the rectangle misses stay", {0, 0, 2, 2}, 4, 4, 2, 1, 0, 0, -1, -1},
        {"a rectangle reaching past the screen keeps what lies on it", {30, 50, 20, 20}, 20, 20, 0,
         0, 9, 19, 39, 9},
        {"...and leaves the rest", {30, 50, 20, 20}, 20, 20, 0, 0, 9, 5, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture into(c.texW, c.texH);
        copyScreenRect(screen, c.rect, into, c.destX, c.destY);
        EXPECT_EQ(sourceOf(into, c.tx, c.ty), (std::pair{c.sx, c.sy}));
    }
}

}  // namespace
}  // namespace pm::platform
