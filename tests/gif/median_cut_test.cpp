/*
 * Checks palettes made from colour histograms: how many colours they hold, that none repeats, and
 * which colour a pixel is given. Most tests fill a ColourHistogram, pass it to medianCut and query
 * the resulting Palette. The refinement test steps a PaletteMaker by hand to stop it between the
 * cut and the later rounds, and the nearest-colour test builds its palettes straight from a list
 * of colours.
 */
#include "gif/median_cut.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

namespace pm::gif {
namespace {

// Equal colours collapse into one entry, so a set smaller than p.colours means that the palette
// repeats a colour.
std::set<std::uint32_t> coloursOf(const Palette& p) {
    std::set<std::uint32_t> set;
    for (const auto& c : p.colours) set.insert(packRgb(c));
    return set;
}

TEST(MedianCut, FewColoursAreKeptExactly) {
    ColourHistogram h;
    const Pixel colours[] = {{0, 0, 0}, {255, 255, 255}, {200, 16, 40}, {16, 120, 248}};
    for (const auto& c : colours)
        for (int i = 0; i < 100; ++i) h.add(c.Red, c.Green, c.Blue);
    const Palette p = medianCut(h);
    EXPECT_EQ(p.colours.size(), 4u);
    // Equality is exact here: a hundred samples of one colour must come back as that colour, with
    // no rounding.
    for (const auto& c : colours) EXPECT_EQ(p.colourOf(c.Red, c.Green, c.Blue), c);
}

TEST(MedianCut, ManyColoursGiveAtMostTheLimitAllDistinctAndNear) {
    ColourHistogram h;
    // The steps give 86 * 52 * 37 = 165464 distinct colours, far above the largest limit, so
    // colours have to be merged.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7)
                h.add(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                      static_cast<std::uint8_t>(b));
    for (const std::size_t limit : {2u, 16u, 256u}) {
        const Palette p = medianCut(h, limit);
        EXPECT_EQ(p.colours.size(), limit);
        EXPECT_EQ(coloursOf(p).size(), p.colours.size())
            << "a repeated colour breaks the GIF table";
    }
    // With the whole table, every colour lands near a colour of the table.
    const Palette p = medianCut(h);
    for (const Pixel probe : {Pixel{0, 0, 0}, Pixel{255, 255, 255}, Pixel{128, 30, 220}}) {
        const Pixel got = p.colourOf(probe.Red, probe.Green, probe.Blue);
        // The bound is on the sum of the three channel differences, for instance 32 on each. White
        // was never added, as blue stops at 252, so it too must find a near colour.
        EXPECT_LE(std::abs(got.Red - probe.Red) + std::abs(got.Green - probe.Green) +
                      std::abs(got.Blue - probe.Blue),
                  96);
    }
}

TEST(MedianCut, ASingleColourOrNoneStillMakesATableOfTwo) {
    ColourHistogram one;
    one.add(0, 0, 0);
    // The second entry is filler, and the next check makes sure that it does not displace the real
    // colour.
    EXPECT_EQ(medianCut(one).colours.size(), 2u);
    EXPECT_EQ(medianCut(one).colourOf(0, 0, 0), (Pixel{0, 0, 0}));
    EXPECT_EQ(medianCut(ColourHistogram{}).colours.size(), 2u);
}

TEST(MedianCut, AColourNoFrameHadMapsToItsNearest) {
    ColourHistogram h;
    h.add(250, 0, 0);
    h.add(0, 0, 250);
    const Palette p = medianCut(h);
    // Squared distances are 50² + 20² + 10² = 3000 to the red and 98000 to the blue.
    EXPECT_EQ(p.colourOf(200, 20, 10), (Pixel{250, 0, 0}));
    EXPECT_EQ(p.colourOf(10, 20, 200), (Pixel{0, 0, 250}));
}

// Red reaches 254, green 190 + 31 = 221 and blue at most 250, so the casts never wrap.
std::vector<Pixel> gradientPixels() {
    std::vector<Pixel> pixels;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            pixels.push_back({static_cast<std::uint8_t>(x * 2),
                              static_cast<std::uint8_t>(y * 2 + x / 4),
                              static_cast<std::uint8_t>((x * y) % 251)});
    return pixels;
}

// Squared distance summed over the three channels, averaged per pixel; `pixels` must not be empty,
// or the division is 0 / 0.
double meanSquaredError(const Palette& palette, const std::vector<Pixel>& pixels) {
    double sum = 0;
    for (const auto& p : pixels) {
        const Pixel q = palette.colourOf(p.Red, p.Green, p.Blue);
        const double dr = p.Red - q.Red, dg = p.Green - q.Green, db = p.Blue - q.Blue;
        sum += dr * dr + dg * dg + db * db;
    }
    return sum / static_cast<double>(pixels.size());
}

// The rounds after the median cut must lower the error, not merely move colours about (on
// colours spread this evenly the cut is near its best already, so the gain is small).
TEST(MedianCut, RefinementLowersTheErrorOfTheCut) {
    ColourHistogram h;
    const auto pixels = gradientPixels();
    for (const auto& p : pixels) h.add(p.Red, p.Green, p.Blue);
    PaletteMaker cutOnly(h, 64);
    int steps = 0;
    // Progress stays at zero during the cut, so its first other value marks the point where only
    // the cut is done. A step returning true would mean that the whole job had ended.
    while (cutOnly.progress() == 0.0f) {
        ASSERT_FALSE(cutOnly.step());
        ++steps;
    }
    ASSERT_LT(steps, 10);
    const Palette cut = cutOnly.take();
    const Palette refined = medianCut(h, 64);
    EXPECT_EQ(refined.colours.size(), 64u);
    // The factor asks for a gain of more than one percent: a cut error of 100 must fall below 99.
    EXPECT_LT(meanSquaredError(refined, pixels), 0.99 * meanSquaredError(cut, pixels))
        << meanSquaredError(cut, pixels);
}

// A pixel gets the colour nearest to it, give or take the lookup's cells (a pixel is at most
// half a level from its cell's centre on each channel, so sqrt(3) at worst), whether it
// was searched when first met or ahead of time.
TEST(MedianCut, APixelGetsItsNearestColour) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(0, 255);
    const auto any = [&] {
        return Pixel{static_cast<std::uint8_t>(level(random)),
                     static_cast<std::uint8_t>(level(random)),
                     static_cast<std::uint8_t>(level(random))};
    };
    std::vector<Pixel> colours;
    std::set<std::uint32_t> seen;
    while (colours.size() < 256) {
        const Pixel p = any();
        // A repeated colour is dropped, so the palette has 256 distinct entries and an index
        // stands for one colour.
        if (seen.insert(packRgb(p)).second) colours.push_back(p);
    }
    const Palette met(colours);
    const Palette ahead(colours);
    ColourHistogram h;
    std::vector<Pixel> probes;
    for (int i = 0; i < 2000; ++i) {
        probes.push_back(any());
        h.add(probes.back().Red, probes.back().Green, probes.back().Blue);
    }
    // Each call returns the bin at which the next must resume, and reaching kBins ends the search.
    std::size_t bin = 0;
    while (bin < ColourHistogram::kBins) bin = ahead.searchAhead(h, bin, 500);
    const auto distance = [](const Pixel& a, const Pixel& b) {
        const double dr = a.Red - b.Red, dg = a.Green - b.Green, db = a.Blue - b.Blue;
        return std::sqrt(dr * dr + dg * dg + db * db);
    };
    for (const auto& p : probes) {
        double best = 1e9;
        for (const auto& c : colours) best = std::min(best, distance(p, c));
        const Pixel& got = met.colourOf(p.Red, p.Green, p.Blue);
        // The lookup answers for the cell's centre, at most sqrt(3) / 2 from the pixel. That shift
        // counts twice, once for the colour chosen and once for the true nearest, which gives
        // sqrt(3).
        EXPECT_LE(distance(p, got), best + std::sqrt(3.0))
            << int(p.Red) << " " << int(p.Green) << " " << int(p.Blue);
        EXPECT_EQ(ahead.indexOf(p.Red, p.Green, p.Blue), met.indexOf(p.Red, p.Green, p.Blue));
    }
}

}  // namespace
}  // namespace pm::gif
