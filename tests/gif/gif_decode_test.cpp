// Files are checked against an independent decoder: giflib must read back exactly what went in.
#include <gif_lib.h>

#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/sample_animation.hpp"
#include "test_support.hpp"

namespace pm::gif {
namespace {

namespace fs = std::filesystem;

// One image with its pixels already turned into colours. A delay of -1 means that the image has no
// graphics control block; a stored delay is an unsigned 16-bit number and can't be -1.
struct DecodedImage {
    int left = 0, top = 0, width = 0, height = 0, delay = -1;
    std::vector<Pixel> pixels;
};

struct Decoded {
    int width = 0, height = 0;
    int colourCount = 0;
    std::optional<int> loopCount;
    std::vector<DecodedImage> images;
};

// Looks for two neighbouring blocks: the 11-byte NETSCAPE2.0 application block, then a 3-byte
// continuation that starts with 1. Stopping at i + 1 < count keeps the second block in range and
// skips an empty list.
std::optional<int> findLoopCount(const ExtensionBlock* blocks, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        const ExtensionBlock& app = blocks[i];
        const ExtensionBlock& data = blocks[i + 1];
        if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
            std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 &&
            data.Function == CONTINUE_EXT_FUNC_CODE && data.ByteCount == 3 && data.Bytes[0] == 1) {
            // The count is stored low byte first: FF FF gives 255 | (255 << 8) = 65535.
            return data.Bytes[1] | (data.Bytes[2] << 8);
        }
    }
    return std::nullopt;
}

// Reads the whole file with giflib and copies what the tests compare into plain values, so nothing
// in the result points into giflib's memory. Failures surface as std::runtime_error, which fails
// the calling test.
Decoded decode(const fs::path& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) throw std::runtime_error(std::string("open: ") + GifErrorString(error));
    if (DGifSlurp(gif) != GIF_OK) {
        // The error code must be read before the close, which frees gif.
        const std::string message = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        throw std::runtime_error("decode: " + message);
    }
    Decoded decoded;
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    const ColorMapObject* map = gif->SColorMap;
    if (map == nullptr) throw std::runtime_error("no global colour table");
    decoded.colourCount = map->ColorCount;
    decoded.loopCount = findLoopCount(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& saved = gif->SavedImages[i];
        // giflib attaches extension blocks to the image that follows them, and only blocks after
        // the last image stay on the file itself. A loop block at the head of the file is
        // therefore found on the first image. The first one found is kept.
        if (!decoded.loopCount) {
            decoded.loopCount = findLoopCount(saved.ExtensionBlocks, saved.ExtensionBlockCount);
        }
        DecodedImage image;
        image.left = saved.ImageDesc.Left;
        image.top = saved.ImageDesc.Top;
        image.width = saved.ImageDesc.Width;
        image.height = saved.ImageDesc.Height;
        GraphicsControlBlock control;
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) image.delay = control.DelayTime;
        const std::size_t count =
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        for (std::size_t p = 0; p < count; ++p) {
            const int index = saved.RasterBits[p];
            // ColorCount is the padded table size. With 5 colours the table has 8 entries, so an
            // index of 5 to 7 passes here and is left to the pixel comparison.
            if (index >= map->ColorCount)
                throw std::runtime_error("index outside the colour table");
            const GifColorType& colour = map->Colors[index];
            image.pixels.push_back(Pixel{colour.Red, colour.Green, colour.Blue});
        }
        decoded.images.push_back(std::move(image));
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

// Where a frame sits on the screen, and the kind of index data that fills it.
struct FrameShape {
    std::uint16_t width, height, left, top;
    test::Pattern pattern;
};

struct RoundTrip {
    std::uint32_t colours;
    std::uint16_t screenWidth, screenHeight;
    std::vector<FrameShape> frames;
};

using GiflibDecodeTest = test::TempDirTest;

TEST_F(GiflibDecodeTest, EveryFrameDecodesToThePixelsThatWentIn) {
    using test::Pattern;
    // All of these fit the 64 by 48 screen used below: the second ends at column 27 and row 41,
    // and the last is the single pixel in the bottom right corner.
    const std::vector<FrameShape> assorted = {
        {64, 48, 0, 0, Pattern::Noise},
        {20, 11, 7, 30, Pattern::Runs},
        {64, 48, 0, 0, Pattern::Mixed},
        {1, 1, 63, 47, Pattern::Flat},
    };
    // The counts sit on and just past powers of two, where the table size changes: 4 colours fit a
    // table of 4, while 5 need one of 8.
    std::vector<RoundTrip> cases;
    for (const std::uint32_t colours :
         {2u, 3u, 4u, 5u, 8u, 9u, 16u, 17u, 100u, 128u, 129u, 255u, 256u}) {
        cases.push_back({colours, 64, 48, assorted});
    }
    // Long frames reset the code table many times.
    cases.push_back({256, 256, 256, {{256, 256, 0, 0, Pattern::Noise}}});
    cases.push_back(
        {4, 400, 300, {{400, 300, 0, 0, Pattern::Noise}, {300, 200, 50, 60, Pattern::Mixed}}});
    cases.push_back({2, 500, 400, {{500, 400, 0, 0, Pattern::Noise}}});
    cases.push_back({16, 1000, 1000, {{1000, 1000, 0, 0, Pattern::Runs}}});

    // Each case takes the next seed, the first being 101, so the data is the same on every run.
    // The seed also names the file and, by its parity, switches repeating off and on in turn.
    std::uint32_t seed = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + " colours on " + std::to_string(c.screenWidth) +
                     "x" + std::to_string(c.screenHeight));
        // Palette and frames draw from the same generator in sequence, so changing the order of
        // the draws or adding one changes all the data after it in that case.
        std::mt19937 random(++seed);
        const auto palette = test::randomPalette(c.colours, random);
        GIFMaker writer = test::writerWithPalette(palette);
        writer.FileOutputPath = dir() / ("case" + std::to_string(seed) + ".gif");
        writer.Width = c.screenWidth;
        writer.Height = c.screenHeight;
        writer.ShouldRepeat = seed % 2 == 0;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const FrameShape& shape = c.frames[i];
            Frame frame;
            // The frames get delays of 5, 15, 25 and so on, so that a delay written to the wrong
            // frame shows up.
            frame.AnimationDelay = static_cast<std::uint16_t>(5 + 10 * i);
            frame.Width = shape.width;
            frame.Height = shape.height;
            frame.WidthOffset = shape.left;
            frame.HeightOffset = shape.top;
            // Widening the width to std::size_t first keeps the product out of int arithmetic. The
            // indices are mapped through the palette because the writer is given colours and has
            // to find the indices again itself.
            frame.Pixels =
                test::toPixels(test::randomIndices(std::size_t{shape.width} * shape.height,
                                                   c.colours, shape.pattern, random),
                               palette);
            writer.Frames.push_back(std::move(frame));
        }
        writer.CreateGIF();

        const Decoded decoded = decode(writer.FileOutputPath);
        EXPECT_EQ(decoded.width, c.screenWidth);
        EXPECT_EQ(decoded.height, c.screenHeight);
        // The table is rounded up to a power of two, with at least 2 entries: for 100 colours,
        // bit_width(99) is 7, giving 128; for 128 it is also 7, so the size stays 128.
        EXPECT_EQ(decoded.colourCount, c.colours <= 2 ? 2 : 1 << std::bit_width(c.colours - 1));
        // The loop block is expected in both cases: without one loopCount would be empty, which
        // does not equal 0.
        EXPECT_EQ(decoded.loopCount, writer.ShouldRepeat ? 65535 : 0);
        // Stops the test on a wrong count, since the loop below indexes both lists together.
        ASSERT_EQ(decoded.images.size(), writer.Frames.size());
        for (std::size_t i = 0; i < writer.Frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Frame& frame = writer.Frames[i];
            const DecodedImage& image = decoded.images[i];
            EXPECT_EQ(image.left, frame.WidthOffset);
            EXPECT_EQ(image.top, frame.HeightOffset);
            EXPECT_EQ(image.width, frame.Width);
            EXPECT_EQ(image.height, frame.Height);
            EXPECT_EQ(image.delay, frame.AnimationDelay);
            // Comparing inside EXPECT_TRUE keeps gtest from printing the pixel lists, which reach
            // a million entries in the largest case.
            EXPECT_TRUE(image.pixels == frame.Pixels) << "pixels differ";
        }
    }
}

// Runs the ready-made sample through the same decoder. CreateGIF has to leave the writer's Frames
// intact, as they serve as the expected pixels afterwards.
TEST_F(GiflibDecodeTest, SampleAnimationDecodes) {
    GIFMaker writer = makeSampleGifMaker();
    writer.FileOutputPath = dir() / "tree.gif";
    writer.CreateGIF();
    const Decoded decoded = decode(writer.FileOutputPath);
    ASSERT_EQ(decoded.images.size(), 2u);
    EXPECT_EQ(decoded.loopCount, 65535);
    for (std::size_t i = 0; i < 2; ++i) {
        // GIF delays count hundredths of a second, so each frame stays up for one second.
        EXPECT_EQ(decoded.images[i].delay, 100);
        EXPECT_TRUE(decoded.images[i].pixels == writer.Frames[i].Pixels) << "frame " << i;
    }
}

}  // namespace
}  // namespace pm::gif
