// The first-frame reader against files of the project's own writer and of giflib's encoder (an
// interlaced image with a local colour table, a transparent colour and an offset), and against
// damaged bytes.
#include "gif/gif_first_frame.hpp"

#include <gif_lib.h>

#include <array>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/gif_maker.hpp"
#include "test_support.hpp"

namespace pm::gif {
namespace {

using test::Bytes;

std::array<std::uint8_t, 4> rgbaAt(const FirstFrame& f, int x, int y) {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) +
                    static_cast<std::size_t>(x)) *
                   4;
    return {f.rgba[i], f.rgba[i + 1], f.rgba[i + 2], f.rgba[i + 3]};
}

// Two frames of many colours, so the coder's table fills and clears more than once; the reader
// must give the first frame exactly and never look at the second.
using GifFirstFrameFileTest = test::TempDirTest;

TEST_F(GifFirstFrameFileTest, ReadsTheWritersFirstFrameExactly) {
    GIFMaker writer;
    writer.FileOutputPath = dir() / "a.gif";
    writer.Width = 97;
    writer.Height = 61;
    std::vector<Pixel> colours;
    for (int i = 0; i < 200; ++i) {
        const Pixel p{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i * 7)};
        colours.push_back(p);
        writer.ColorTable.emplace("c" + std::to_string(i), p);
    }
    std::mt19937 random(7);
    for (int f = 0; f < 2; ++f) {
        Frame frame;
        frame.Width = writer.Width;
        frame.Height = writer.Height;
        for (int i = 0; i < writer.Width * writer.Height; ++i)
            frame.Pixels.push_back(colours[random() % colours.size()]);
        writer.Frames.push_back(frame);
    }
    writer.CreateGIF();

    const FirstFrame got = readFirstFrame(test::readFile(writer.FileOutputPath));
    ASSERT_EQ(got.width, 97);
    ASSERT_EQ(got.height, 61);
    ASSERT_EQ(got.rgba.size(), 97u * 61u * 4u);
    const auto& want = writer.Frames[0].Pixels;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
            const Pixel& p = want[static_cast<std::size_t>(y * got.width + x)];
            ASSERT_EQ(rgbaAt(got, x, y), (std::array<std::uint8_t, 4>{p.Red, p.Green, p.Blue, 255}))
                << x << ", " << y;
        }
}

// A GIF that giflib writes: a 16 x 12 screen, a 10 x 9 interlaced image at (3, 2) with a local
// table of four colours, index 3 transparent.
Bytes giflibFile() {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out,
        [](GifFileType* g, const GifByteType* data, int n) {
            auto* bytes = static_cast<Bytes*>(g->UserData);
            bytes->insert(bytes->end(), data, data + n);
            return n;
        },
        &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    EGifSetGifVersion(gif, true);
    const GifColorType global[2] = {{9, 9, 9}, {200, 200, 200}};
    ColorMapObject* globalMap = GifMakeMapObject(2, global);
    const GifColorType local[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3}};
    ColorMapObject* localMap = GifMakeMapObject(4, local);
    const GifByteType control[4] = {0x01, 0, 0, 3};
    bool ok = EGifPutScreenDesc(gif, 16, 12, 8, 1, globalMap) == GIF_OK &&
              EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
              EGifPutImageDesc(gif, 3, 2, 10, 9, true, localMap) == GIF_OK;
    // Interlaced rows go in the order they are stored.
    for (const int start : {0, 4, 2, 1})
        for (int y = start; ok && y < 9; y += start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2) {
            GifPixelType line[10];
            for (int x = 0; x < 10; ++x) line[x] = static_cast<GifPixelType>((x + y) % 4);
            ok = EGifPutLine(gif, line, 10) == GIF_OK;
        }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(globalMap);
    GifFreeMapObject(localMap);
    if (!ok) throw std::runtime_error("giflib could not write the test file");
    return out;
}

TEST(GifFirstFrameTest, PlacesAnInterlacedImageWithItsOwnColoursAndTransparency) {
    const FirstFrame got = readFirstFrame(giflibFile());
    ASSERT_EQ(got.width, 16);
    ASSERT_EQ(got.height, 12);
    const std::array<std::array<std::uint8_t, 4>, 4> colour{
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}}};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 2 && y < 11;
            // Outside the image, and where it is transparent, nothing is drawn.
            const auto want =
                inside ? colour[static_cast<std::size_t>((x - 3 + y - 2) % 4)] : colour[3];
            ASSERT_EQ(rgbaAt(got, x, y), want) << x << ", " << y;
        }
}

TEST(GifFirstFrameTest, ACutFileShowsWhatItHoldsAndTheRestTransparent) {
    Bytes bytes = giflibFile();
    const FirstFrame whole = readFirstFrame(bytes);
    // The trailer, the terminator and the last data bytes go: the image data breaks off.
    bytes.resize(bytes.size() - 6);
    const FirstFrame cut = readFirstFrame(bytes);
    int lost = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            if (rgbaAt(cut, x, y) == rgbaAt(whole, x, y)) continue;
            ++lost;
            EXPECT_EQ(rgbaAt(cut, x, y)[3], 0) << x << ", " << y;
        }
    EXPECT_GT(lost, 0);
    EXPECT_EQ(rgbaAt(cut, 3, 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
}

TEST(GifFirstFrameTest, RefusesWhatIsNoReadableGif) {
    const Bytes good = giflibFile();
    const auto header = [](std::uint16_t w, std::uint16_t h) {
        // One list, not an insert after the signature: GCC 12 at -O3 sees a false overflow there.
        return Bytes{'G',
                     'I',
                     'F',
                     '8',
                     '9',
                     'a',
                     static_cast<std::uint8_t>(w),
                     static_cast<std::uint8_t>(w >> 8),
                     static_cast<std::uint8_t>(h),
                     static_cast<std::uint8_t>(h >> 8),
                     0,
                     0,
                     0};
    };
    const auto with = [](Bytes b, std::initializer_list<std::uint8_t> more) {
        b.insert(b.end(), more);
        return b;
    };
    // An image of 1 x 1 at (0, 0) without a local table, then its data.
    const Bytes image = with(header(1, 1), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});
    struct Case {
        const char* what;
        Bytes bytes;
        const char* says;
    };
    const Case cases[] = {
        {"nothing", {}, "ends early"},
        {"a PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0, 0}, "signature"},
        {"a header only", Bytes(good.begin(), good.begin() + 6), "ends early"},
        {"a screen of no pixels", header(0, 5), "no pixels"},
        {"a screen too large to hold", header(65535, 65535), "65535 x 65535"},
        {"a trailer before any image", with(header(2, 2), {0x3B}), "no image"},
        {"an unknown block", with(header(2, 2), {0x99}), "unknown block"},
        {"a code size of 12", with(image, {12, 1, 0, 0}), "minimum code size of 12"},
        // With code size 2, the first code 7 (three bits: 111) is not yet defined.
        {"an undefined first code", with(image, {2, 1, 0x07, 0}), "undefined code"},
        // A 1 x 1 screen whose image claims 65535 x 63743 pixels.
        {"an image too large to hold",
         with(header(1, 1), {0x2C, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xf8, 0, 2, 2, 0x44, 1, 0, 0x3B}),
         "65535 x 63743"},
        {"a file cut inside the image descriptor", with(header(2, 2), {0x2C, 0, 0}), "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            (void)readFirstFrame(c.bytes);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pm::gif
