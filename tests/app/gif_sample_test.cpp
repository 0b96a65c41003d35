/*
 * Checks the built-in sample animation from its pixels to its bytes. makeSampleGifMaker hands out
 * a writer with frames, size and output path already set, and a test that writes must first point
 * FileOutputPath into its own temporary folder. The same known byte string then serves as the
 * expected result both for the writer's default way of opening files and for the app's own, set
 * through OpenFile before writing begins. The last test also stops a second write half-way to see
 * what is left beside the finished file.
 */
#include "app/gif_sample/gif_sample.hpp"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/gif_sample/app_gif_file.hpp"
#include "core/file_io.hpp"
#include "gif/sample_animation.hpp"
#include "tests/gif/test_support.hpp"

namespace pm::app {
namespace {

namespace test = gif::test;
using gif::Frame;
using gif::GIFMaker;
using gif::makeSampleGifMaker;
using gif::Pixel;
using test::Bytes;
using test::concat;
namespace fs = std::filesystem;

const Bytes kSampleFile = concat({
    {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x14, 0x00, 0x14, 0x00, 0xF1, 0x00, 0x00},
    {0xB9, 0x7A, 0x56, 0xEC, 0x1C, 0x24, 0x0E, 0xD1, 0x45, 0x00, 0x00, 0x00},
    {0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50, 0x45, 0x32, 0x2E, 0x30, 0x03, 0x01,
     0xFF, 0xFF, 0x00},
    // Frame 1.
    {0x21, 0xF9, 0x04, 0x04, 0x64, 0x00, 0x00, 0x00},
    {0x2C, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x14, 0x00, 0x00, 0x02, 0x2D},
    {0x9C, 0x8F, 0xA9, 0xCB, 0xED, 0x7F, 0x84, 0x80, 0x49, 0x4A, 0x1A, 0xC3, 0xC5, 0xD6, 0x72,
     0xED, 0x51, 0x9D, 0x26, 0x76, 0xA1, 0x33, 0x9E, 0x8C, 0x69, 0x91, 0x8D, 0x00, 0xB2, 0x2F,
     0x1B, 0x4F, 0x2B, 0xAB, 0xCE, 0x1B, 0x36, 0x00, 0x00, 0x7F, 0xF0, 0x01, 0x87, 0xC0, 0x02},
    {0x00},
    // Frame 2.
    {0x21, 0xF9, 0x04, 0x04, 0x64, 0x00, 0x00, 0x00},
    {0x2C, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x14, 0x00, 0x00, 0x02, 0x2E},
    {0x9C, 0x8F, 0xA9, 0xCB, 0xED, 0x7F, 0x84, 0x80, 0x49, 0x86, 0x49, 0x8D, 0x94, 0x79, 0xEC, 0x9D,
     0x7D, 0x57, 0xF8, 0x61, 0x8F, 0x55, 0x42, 0x25, 0xE8, 0xA0, 0xD7, 0xD7, 0xAE, 0xC2, 0xC8, 0x88,
     0x72, 0x53, 0xBE, 0x9C, 0xCA, 0x76, 0x00, 0xD0, 0x39, 0xFC, 0x82, 0xC4, 0x60, 0x01},
    {0x00},
    {0x3B},
});

// Guards the table itself: a byte lost or added while editing it shows here, apart from any fault
// in the writer.
TEST(SampleAnimationTest, KnownFileIs178Bytes) {
    EXPECT_EQ(kSampleFile.size(), 178u);
}

// Checks the pictures themselves, so a mistyped letter shows up as a count, not as a byte.
TEST(SampleAnimationTest, FramesHoldTheTreeWithMovingDots) {
    const GIFMaker writer = makeSampleGifMaker();
    ASSERT_EQ(writer.Frames.size(), 2u);
    const Pixel orange{185, 122, 86}, red{236, 28, 36}, green{14, 209, 69}, black{0, 0, 0};
    struct Counts {
        long black, green, red, orange;
    };
    // Each row adds up to the whole 20 by 20 picture, 306 + 83 + 7 + 4 = 400 and 306 + 82 + 8 + 4
    // = 400, so no pixel can have a fifth colour.
    const Counts expected[] = {{306, 83, 7, 4}, {306, 82, 8, 4}};
    for (std::size_t i = 0; i < 2; ++i) {
        const Frame& frame = writer.Frames[i];
        EXPECT_EQ(frame.AnimationDelay, 100);
        EXPECT_EQ(frame.Width, 20);
        EXPECT_EQ(frame.Height, 20);
        EXPECT_EQ(frame.WidthOffset, 0);
        EXPECT_EQ(frame.HeightOffset, 0);
        ASSERT_EQ(frame.Pixels.size(), 400u);
        const auto count = [&](Pixel p) {
            return std::count(frame.Pixels.begin(), frame.Pixels.end(), p);
        };
        EXPECT_EQ(count(black), expected[i].black);
        EXPECT_EQ(count(green), expected[i].green);
        EXPECT_EQ(count(red), expected[i].red);
        EXPECT_EQ(count(orange), expected[i].orange);
    }
    for (std::size_t p = 0; p < 400; ++p) {
        const Pixel a = writer.Frames[0].Pixels[p], b = writer.Frames[1].Pixels[p];
        // Green and red count as one shape, the tree. A pixel may change between those two from
        // frame to frame, but the outline must not move, and everything outside it must be
        // identical.
        const bool treeA = a == green || a == red, treeB = b == green || b == red;
        // ASSERT ends the test at the first differing pixel instead of reporting up to 400 of
        // them.
        ASSERT_EQ(treeA, treeB) << "pixel " << p;
        if (!treeA) {
            ASSERT_EQ(a, b) << "pixel " << p;
        }
    }
    // Only compared, never written to: on a POSIX system the backslashes would be ordinary
    // characters of a file name.
    EXPECT_EQ(writer.FileOutputPath, fs::path("C:\\gifmaker\\xmastree.gif"));
    EXPECT_TRUE(writer.ShouldRepeat);
    EXPECT_EQ(writer.Width, 20);
    EXPECT_EQ(writer.Height, 20);
}

using SampleFileTest = test::TempDirTest;

TEST_F(SampleFileTest, WriterProducesTheKnownBytes) {
    GIFMaker writer = makeSampleGifMaker();
    writer.FileOutputPath = dir() / "tree.gif";
    writer.CreateGIF();
    EXPECT_EQ(test::readFile(writer.FileOutputPath), kSampleFile);
}

// The app's files: the sample replaces whatever file or link has its name without writing through
// the link, and until it is whole it sits under the one temporary name that start-up cleans.
TEST_F(SampleFileTest, TheAppsFileTakesTheNameOnlyWhenWhole) {
    const fs::path outside = dir() / "outside.txt";
    test::writeFile(outside, Bytes(3, 0x61));
    const fs::path path = dir() / "xmastree.gif";
    // The output name starts as a link to a file with other contents. Writing through it would
    // change outside.txt, which is read back below.
    fs::create_symlink(outside, path);
    GIFMaker writer = makeSampleGifMaker();
    writer.FileOutputPath = path;
    writer.OpenFile = appGifFiles();
    writer.CreateGIF();
    EXPECT_EQ(test::readFile(path), kSampleFile);
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(test::readFile(outside), Bytes(3, 0x61));

    // BeginGIF and AddFrame run without the closing steps that CreateGIF goes through, and the
    // writer is still alive, so its temporary file is there for the cleaner to find.
    GIFMaker unfinished = makeSampleGifMaker();
    unfinished.FileOutputPath = path;
    unfinished.OpenFile = appGifFiles();
    unfinished.BeginGIF();
    unfinished.AddFrame(unfinished.Frames[0]);
    // As if the process had died here: the cleaner knows the hidden file for a leftover.
    const auto removed = core::removeInterruptedWrites(dir());
    // Exactly one leftover also shows that the finished write before it left no temporary file
    // behind.
    ASSERT_EQ(removed.size(), 1u);
    // Only the beginning is compared, as the rest of the temporary name may differ between runs.
    EXPECT_TRUE(removed[0].starts_with(".xmastree.gif.tmp-")) << removed[0];
    // The second write had the same target, yet the earlier whole file stays until a new one is
    // complete.
    EXPECT_EQ(test::readFile(path), kSampleFile);
}

}  // namespace
}  // namespace pm::app
