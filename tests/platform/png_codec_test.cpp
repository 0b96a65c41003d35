/*
 * Checks the PNG encoder and decoder against each other, using small textures filled with a
 * computed pattern. Valid textures must come back unchanged, apart from alpha when it is left out,
 * and bad input on either side must end in PngError. For the size limits a real picture is encoded
 * and its header then patched, so the claimed size is the one thing wrong with it.
 */
#include "platform/common/png_codec.hpp"

#include <gtest/gtest.h>

namespace pm::platform {
namespace {

// The pattern varies the alpha bytes as well, so lost or swapped channels show up. Byte 10, for
// example, is (370 + 1) & 0xFF = 115.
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
    // Offset 25 follows the signature (8 bytes), the chunk length and type (8), the width and
    // height (8) and the bit depth (1).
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
    // The cuts leave the signature alone, end inside the header's checksum, halve the file, and
    // take off just its last byte.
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
    // Leaves 63 bytes where 4 x 4 pixels of four bytes need 64.
    wrong.rgba.pop_back();
    EXPECT_THROW((void)encodePng(wrong), PngError);
}

// The checksum PNG puts after each chunk, worked out bit by bit, lowest bit first.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A small, valid PNG whose header claims another size, with the header's checksum mended: the
// few hundred bytes of a "PNG bomb".
std::vector<std::uint8_t> claimingSize(std::uint32_t w, std::uint32_t h) {
    auto png = encodePng(gradient(2, 2));
    // PNG stores numbers with the highest byte first: 8193 becomes 00 00 20 01.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    // The checksum covers the chunk's type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12, which ends just before the checksum at 29.
    put(29, crc32(png.data() + 12, 17));
    return png;
}

TEST(Png, PicturesAboveTheSizeLimitsAreRefusedBeforeDecoding) {
    // The last row also guards the multiplication: in 32 bits, 0xFFFFFFFF times itself wraps to 1
    // and would pass a limit on pixels.
    const struct {
        std::uint32_t w, h;
        bool refused;
    } cases[] = {
        {16384, 16384, true},  // once allocated 1 GB for the pixels alone
        {8193, 1, true},
        {1, 8193, true},
        {8000, 5001, true},  // both sides allowed, 40,008,000 pixels are not
        {0xFFFFFFFF, 0xFFFFFFFF, true},
    };
    for (const auto& c : cases) {
        try {
            (void)decodePng(claimingSize(c.w, c.h));
            ADD_FAILURE() << c.w << " x " << c.h << " decoded";
        } catch (const PngError& e) {
            // The message must quote the claimed size, which shows that the size was the reason
            // and not some other error in the file.
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.w) + " x " + std::to_string(c.h)),
                      std::string::npos)
                << e.what();
        }
    }
    // The same file at its true size decodes: the mended header is sound.
    EXPECT_EQ(decodePng(claimingSize(2, 2)).width, 2);
}

}  // namespace
}  // namespace pm::platform
