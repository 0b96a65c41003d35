#include <gtest/gtest.h>

#include <cstdint>

#include "app/history/photo_thumbnails.hpp"

namespace {

using pm::app::shrunkToFit;
using pm::platform::Texture;

Texture filled(int w, int h, std::uint8_t (*value)(int x, int y)) {
    Texture t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                t.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] = value(x, y);
    return t;
}

TEST(ShrunkToFit, KeepsProportionsWithinTheBox) {
    struct Case {
        int w, h, maxW, maxH, wantW, wantH;
    } cases[] = {
        {1280, 720, 120, 120, 120, 68},  // a landscape photo in a square thumbnail
        {720, 1280, 120, 120, 68, 120},  // a portrait one
        {1280, 720, 400, 100, 178, 100},
        {64, 48, 120, 120, 64, 48},  // small enough already: copied as it is
        {5000, 1, 100, 100, 100, 1},  // never below one pixel
    };
    for (const auto& c : cases) {
        const Texture out = shrunkToFit(Texture(c.w, c.h), c.maxW, c.maxH);
        EXPECT_EQ(out.width, c.wantW) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(out.height, c.wantH) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(out.rgba.size(), static_cast<std::size_t>(out.width * out.height * 4));
    }
}

TEST(ShrunkToFit, EachPixelAveragesTheBlockItCovers) {
    // Left half 0, right half 200: two pixels, one per half.
    const Texture halves = filled(8, 4, [](int x, int) { return std::uint8_t(x < 4 ? 0 : 200); });
    const Texture out = shrunkToFit(halves, 2, 2);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.rgba[0], 0);
    EXPECT_EQ(out.rgba[4], 200);

    // Stripes of 0 and 90 over an uneven ratio (7 to 3): the mean brightness stays.
    const Texture stripes = filled(7, 7, [](int x, int) { return std::uint8_t(x % 2 ? 90 : 0); });
    const Texture small = shrunkToFit(stripes, 3, 3);
    ASSERT_EQ(small.width, 3);
    double sum = 0;
    for (std::size_t i = 0; i < small.rgba.size(); i += 4) sum += small.rgba[i];
    EXPECT_NEAR(sum / 9, 90.0 * 3 / 7, 12.0);
}

}  // namespace
