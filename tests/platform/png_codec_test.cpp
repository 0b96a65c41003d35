#include "platform/common/png_codec.hpp"

#include <gtest/gtest.h>

namespace pm::platform {
namespace {

Texture gradient(int w, int h) {
    Texture t(w, h);
    for (std::size_t i = 0; i < t.rgba.size(); ++i)
        t.rgba[i] = static_cast<std::uint8_t>((i * 37 + i / 7) & 0xFF);
    return t;
}

TEST(Png, RgbaRoundTripKeepsEveryByte) {
    for (auto [w, h] : {std::pair{1, 1}, {20, 20}, {3, 17}, {720, 2}}) {
        const Texture original = gradient(w, h);
        const Texture back = decodePng(encodePng(original));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.rgba, original.rgba) << w << "x" << h;
    }
}

TEST(Png, RgbDropsAlphaAndDecodesOpaque) {
    const Texture original = gradient(5, 4);
    const auto rgb = encodePng(original, false);
    // Colour type in the header: 2 = truecolour, 6 = truecolour with alpha.
    ASSERT_GT(rgb.size(), 25u);
    EXPECT_EQ(rgb[25], 2);
    EXPECT_EQ(encodePng(original)[25], 6);

    const Texture back = decodePng(rgb);
    ASSERT_EQ(back.rgba.size(), original.rgba.size());
    for (std::size_t i = 0; i < back.rgba.size(); ++i) {
        if (i % 4 == 3)
            EXPECT_EQ(back.rgba[i], 255) << i;
        else
            EXPECT_EQ(back.rgba[i], original.rgba[i]) << i;
    }
}

TEST(Png, BadOrTruncatedDataThrows) {
    const auto good = encodePng(gradient(16, 16));
    EXPECT_THROW((void)decodePng({}), PngError);
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_THROW((void)decodePng(junk), PngError);
    for (std::size_t keep : {std::size_t{8}, std::size_t{30}, good.size() / 2, good.size() - 1}) {
        const std::vector<std::uint8_t> cut(good.begin(),
                                            good.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_THROW((void)decodePng(cut), PngError) << keep;
    }
    auto flipped = good;
    flipped[flipped.size() / 2] ^= 0x55;  // the image data's checksum no longer matches
    EXPECT_THROW((void)decodePng(flipped), PngError);
}

TEST(Png, TexturesWithoutAValidSizeAreRefused) {
    EXPECT_THROW((void)encodePng(Texture{}), PngError);
    Texture wrong(4, 4);
    wrong.rgba.pop_back();
    EXPECT_THROW((void)encodePng(wrong), PngError);
}

}  // namespace
}  // namespace pm::platform
