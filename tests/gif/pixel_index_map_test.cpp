/*
 * Checks the lookup from a pixel to its colour index, first with a few fixed pixels and then
 * against a standard map fed with the same insertions. Both maps must agree on which insertions
 * are new, on the stored indices, and on which pixels are absent.
 */
#include "gif/pixel_index_map.hpp"

#include <random>
#include <unordered_map>

#include <gtest/gtest.h>

namespace pm::gif {
namespace {

TEST(PixelIndexMapTest, RefusesADuplicateAndKeepsTheFirstIndex) {
    PixelIndexMap map;
    EXPECT_TRUE(map.insert(Pixel{0, 0, 0}, 0));
    EXPECT_TRUE(map.insert(Pixel{255, 255, 255}, 1));
    // The refused insertion must not overwrite: black keeps index 0, not 7.
    EXPECT_FALSE(map.insert(Pixel{0, 0, 0}, 7));
    EXPECT_EQ(map.find(Pixel{0, 0, 0}), 0u);
    EXPECT_EQ(map.find(Pixel{255, 255, 255}), 1u);
    EXPECT_EQ(map.find(Pixel{0, 0, 1}), std::nullopt);
    EXPECT_EQ(map.size(), 2u);
}

// Past the initial capacity the table has to grow and rehash without losing an entry; colours
// that differ in one channel only are where a weak hash collides.
TEST(PixelIndexMapTest, AgreesWithAStandardMapThroughGrowth) {
    // The fixed seed repeats the same pixels on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    PixelIndexMap map;
    std::unordered_map<Pixel, std::uint32_t> expected;
    // The loop counts stored pixels, not attempts, since a repeated pixel adds nothing; i can
    // therefore run past 5000.
    for (std::uint32_t i = 0; expected.size() < 5000; ++i) {
        // Even steps walk red and then green with blue at 0: i = 514 gives red 257 % 256 = 1 and
        // green 514 / 512 = 1. Odd steps scatter over the whole cube.
        const Pixel pixel = i % 2 == 0 ? Pixel{static_cast<std::uint8_t>(i / 2 % 256),
                                               static_cast<std::uint8_t>(i / 512), 0}
                                       : Pixel{static_cast<std::uint8_t>(random()),
                                               static_cast<std::uint8_t>(random()),
                                               static_cast<std::uint8_t>(random())};
        const bool fresh = expected.emplace(pixel, i).second;
        ASSERT_EQ(map.insert(pixel, i), fresh);
    }
    ASSERT_EQ(map.size(), expected.size());
    for (const auto& [pixel, index] : expected) ASSERT_EQ(map.find(pixel), index);
    // 5000 entries among 16.7 million colours are seldom hit by chance, so these probes mainly
    // exercise lookups that must find nothing.
    for (int i = 0; i < 2000; ++i) {
        const Pixel probe{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                          static_cast<std::uint8_t>(random())};
        ASSERT_EQ(map.contains(probe), expected.contains(probe));
    }
}

}  // namespace
}  // namespace pm::gif
