#include "core/rgb_image.hpp"

#include <gtest/gtest.h>

namespace pm::core {
namespace {

// 3 x 2, every pixel its own colour: the red byte is 10 * x + y + 1.
RgbImage tiny() {
    RgbImage image(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) image.set(x, y, {static_cast<std::uint8_t>(10 * x + y + 1), 0, 0});
    return image;
}

TEST(RgbImage, QuarterTurnsFollowTheViewsCounterClockwiseRotation) {
    struct Case {
        float degrees;
        int turns;
    };
    for (const Case c : {Case{0, 0}, Case{90, 1}, Case{180, 2}, Case{270, 3}, Case{-90, 3},
                         Case{-180, 2}, Case{-270, 1}, Case{450, 1}, Case{89.6f, 1}})
        EXPECT_EQ(quarterTurnsOf(c.degrees), c.turns) << c.degrees;
}

TEST(RgbImage, TurningMovesTheCornersWhereTheViewWouldShowThem) {
    // Top-left, top-right, bottom-left, bottom-right of the result, as source red bytes.
    struct Case {
        int turns;
        int width, height;
        int tl, tr, bl, br;
    };
    const Case cases[] = {
        {0, 3, 2, 1, 21, 2, 22},
        {1, 2, 3, 21, 22, 1, 2},  // counter-clockwise: the top-right corner comes to the top-left
        {2, 3, 2, 22, 2, 21, 1},
        {3, 2, 3, 2, 1, 22, 21},
        {-1, 2, 3, 2, 1, 22, 21},
    };
    for (const auto& c : cases) {
        const RgbImage t = turnedCounterClockwise(tiny(), c.turns);
        ASSERT_EQ(t.width, c.width) << c.turns;
        ASSERT_EQ(t.height, c.height) << c.turns;
        EXPECT_EQ(t.at(0, 0).r, c.tl) << c.turns;
        EXPECT_EQ(t.at(t.width - 1, 0).r, c.tr) << c.turns;
        EXPECT_EQ(t.at(0, t.height - 1).r, c.bl) << c.turns;
        EXPECT_EQ(t.at(t.width - 1, t.height - 1).r, c.br) << c.turns;
    }
}

TEST(RgbImage, FittingKeepsTheAspectCentresAndAverages) {
    // A 4 x 2 picture, black on the left and white on the right, into 2 x 2: it becomes 2 x 1
    // at the top (the odd row left over goes below), each pixel the mean of the 2 x 2 under it.
    RgbImage image(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) image.set(x, y, {255, 255, 255});
    image.set(0, 0, {100, 0, 0});
    const RgbImage fitted = fittedInto(image, 2, 2, {7, 7, 7});
    ASSERT_EQ(fitted.width, 2);
    ASSERT_EQ(fitted.height, 2);
    EXPECT_EQ(fitted.at(0, 0), (Rgb{25, 0, 0}));     // (100 + 0 + 0 + 0) / 4
    EXPECT_EQ(fitted.at(1, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(fitted.at(0, 1), (Rgb{7, 7, 7}));      // below the picture: background
    // Growing repeats pixels; a picture of nothing leaves the background.
    const RgbImage grown = fittedInto(tiny(), 6, 6);
    EXPECT_EQ(grown.at(0, 1).r, 1);
    EXPECT_EQ(grown.at(5, 4).r, 22);
    EXPECT_EQ(grown.at(0, 0), (Rgb{}));  // letterbox row above 6 x 4
    EXPECT_EQ(fittedInto(RgbImage{}, 2, 2, {1, 2, 3}).at(1, 1), (Rgb{1, 2, 3}));
}

TEST(RgbImage, StampWritesOnlyKnownGlyphsInsideThePicture) {
    EXPECT_TRUE(stampable("3/5/2021"));
    EXPECT_TRUE(stampable("05.03.2021"));
    EXPECT_TRUE(stampable("2021-03-05"));
    EXPECT_FALSE(stampable("5 mars 2021"));
    RgbImage image(40, 20, {0, 0, 255});
    stampBottomLeft(image, "1", 2, 2);
    int ink = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) ink += image.at(x, y) == Rgb{250, 250, 250};
    EXPECT_EQ(ink, 10 * 4);  // the glyph "1" has ten dots, each 2 x 2
    // Text running off the picture is cut, not written past it.
    RgbImage small(4, 4);
    stampBottomLeft(small, "2021-03-05", 3, 0);
}

}  // namespace
}  // namespace pm::core
