/*
 * Checks that a colour histogram is reduced to a palette of distinct colours, and that a colour
 * looked up in the palette comes back as the entry closest to it. The tests add samples to a
 * histogram, run the cut and then query the palette for single colours. Packing the colours into a
 * set exposes repeats, because the set is then smaller than the palette.
 */
#include "gif/median_cut.hpp"

#include <gtest/gtest.h>

#include <set>

namespace pm::gif {
namespace {

std::set<std::uint32_t> coloursOf(const Palette& p) {
    std::set<std::uint32_t> set;
    for (const auto& c : p.colours) set.insert(packRgb(c));
    return set;
}

TEST(MedianCut, FewColoursAreKeptExactly) {
    ColourHistogram h;
    // Each colour falls into its own cell of the 5-bit cube, for example 200/8 = 25, 16/8 = 2,
    // 40/8 = 5, so none is averaged with another and exact values can be expected.
    const Pixel colours[] = {{0, 0, 0}, {255, 255, 255}, {200, 16, 40}, {16, 120, 248}};
    for (const auto& c : colours)
        for (int i = 0; i < 100; ++i) h.add(c.Red, c.Green, c.Blue);
    const Palette p = medianCut(h);
    EXPECT_EQ(p.colours.size(), 4u);
    for (const auto& c : colours) EXPECT_EQ(p.colourOf(c.Red, c.Green, c.Blue), c);
}

TEST(MedianCut, ManyColoursGiveAtMostTheLimitAllDistinctAndNear) {
    ColourHistogram h;
    // These steps give 86 * 52 * 37 = 165464 colours, far above each limit below, so the palette
    // must fill up to exactly the limit.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7)
                h.add(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b));
    for (const std::size_t limit : {2u, 16u, 256u}) {
        const Palette p = medianCut(h, limit);
        EXPECT_EQ(p.colours.size(), limit);
        EXPECT_EQ(coloursOf(p).size(), p.colours.size()) << "a repeated colour breaks the GIF table";
    }
    // With the whole table, every colour lands within a box of the 5-bit cube's cuts.
    const Palette p = medianCut(h);
    for (const Pixel probe : {Pixel{0, 0, 0}, Pixel{255, 255, 255}, Pixel{128, 30, 220}}) {
        const Pixel got = p.colourOf(probe.Red, probe.Green, probe.Blue);
        // The bound is on the sum over three channels: 32 off in each, or 96 off in one, still
        // passes.
        EXPECT_LE(std::abs(got.Red - probe.Red) + std::abs(got.Green - probe.Green) +
                      std::abs(got.Blue - probe.Blue),
                  96);
    }
}

TEST(MedianCut, ASingleColourOrNoneStillMakesATableOfTwo) {
    ColourHistogram one;
    one.add(0, 0, 0);
    // Two entries is the smallest colour table GIF can describe, so even one colour or none has to
    // yield two.
    EXPECT_EQ(medianCut(one).colours.size(), 2u);
    EXPECT_EQ(medianCut(one).colourOf(0, 0, 0), (Pixel{0, 0, 0}));
    EXPECT_EQ(medianCut(ColourHistogram{}).colours.size(), 2u);
}

TEST(MedianCut, AColourNoFrameHadMapsToItsNearest) {
    ColourHistogram h;
    h.add(250, 0, 0);
    h.add(0, 0, 250);
    const Palette p = medianCut(h);
    EXPECT_EQ(p.colourOf(200, 20, 10), (Pixel{250, 0, 0}));
    EXPECT_EQ(p.colourOf(10, 20, 200), (Pixel{0, 0, 250}));
}

}  // namespace
}  // namespace pm::gif
