/*
 * Checks the GIF writer at two levels: single blocks, reached through a test accessor and compared
 * byte for byte, and whole files written into a temporary folder. Most file tests start from one
 * small two-frame writer, spoil or replace one setting, and look at the resulting bytes, the
 * exception and what is left in the folder. A writer serves for one run, either CreateGIF() or
 * BeginGIF(), AddFrame() per frame and FinishGIF(), so each case builds its own. Nothing may
 * appear at the output name until a run succeeds, and a failed run must leave an older file there
 * unchanged.
 */
#include "gif/gif_maker.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace pm::gif {
namespace {

using Access = GIFMakerTestAccess;
using test::Bytes;
using test::concat;
namespace fs = std::filesystem;

const Bytes kHeader = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61};
// The loop count is in bytes 16 and 17, low byte first; the play-once tests below overwrite just
// these two.
const Bytes kLoopForever = {0x21, 0xFF, 0x0B, 0x4E, 0x45, 0x54, 0x53, 0x43, 0x41, 0x50,
                            0x45, 0x32, 0x2E, 0x30, 0x03, 0x01, 0xFF, 0xFF, 0x00};
const Bytes kTrailer = {0x3B};

// The table is written in the order of insertion, not by name: WritesTheKnownLeadingBytes expects
// o, r, g, b, where sorting would put b first. Reordering these lines changes the expected bytes.
void addSampleColours(GIFMaker& writer) {
    writer.ColorTable.emplace("o", Pixel{185, 122, 86});
    writer.ColorTable.emplace("r", Pixel{236, 28, 36});
    writer.ColorTable.emplace("g", Pixel{14, 209, 69});
    writer.ColorTable.emplace("b", Pixel{0, 0, 0});
}

Frame frameOf(std::uint16_t width, std::uint16_t height, Pixel fill, std::uint16_t delay = 100) {
    Frame frame;
    frame.AnimationDelay = delay;
    frame.Width = width;
    frame.Height = height;
    // Widening to std::size_t before multiplying matters: two 16-bit values would be multiplied as
    // int, and 65535 * 65535 does not fit there.
    frame.Pixels.assign(std::size_t{width} * height, fill);
    return frame;
}

// Three colours, two small frames.
GIFMaker smallWriter(const fs::path& path) {
    GIFMaker writer;
    writer.FileOutputPath = path;
    writer.Width = 4;
    writer.Height = 3;
    writer.ShouldRepeat = true;
    writer.ColorTable.emplace("red", Pixel{255, 0, 0});
    writer.ColorTable.emplace("green", Pixel{0, 255, 0});
    writer.ColorTable.emplace("blue", Pixel{0, 0, 255});
    writer.Frames.push_back(frameOf(4, 3, Pixel{255, 0, 0}, 10));
    // The second frame covers part of the 4 x 3 screen from (1, 1). Its pixels run row by row, so
    // index 3 is the bottom right one; it makes the frame blue, blue, blue, green, which
    // FrameAtATimeGivesTheSameFile repeats as indices.
    Frame second = frameOf(2, 2, Pixel{0, 0, 255}, 20);
    second.WidthOffset = 1;
    second.HeightOffset = 1;
    second.Pixels[3] = Pixel{0, 255, 0};
    writer.Frames.push_back(second);
    return writer;
}

using GIFMakerFileTest = test::TempDirTest;

TEST_F(GIFMakerFileTest, WritesTheKnownLeadingBytes) {
    GIFMaker writer;
    writer.FileOutputPath = dir() / "tree.gif";
    writer.Width = 20;
    writer.Height = 20;
    writer.ShouldRepeat = true;
    addSampleColours(writer);
    writer.Frames.push_back(frameOf(20, 20, Pixel{0, 0, 0}));
    writer.CreateGIF();

    // The expected bytes end with the minimum code size, 2 for four colours. The code stream after
    // it is left to other tests; of the rest, just the closing byte is checked.
    const Bytes expected = concat({
        kHeader,
        {0x14, 0x00, 0x14, 0x00, 0xF1, 0x00, 0x00},
        {0xB9, 0x7A, 0x56, 0xEC, 0x1C, 0x24, 0x0E, 0xD1, 0x45, 0x00, 0x00, 0x00},
        kLoopForever,
        {0x21, 0xF9, 0x04, 0x04, 0x64, 0x00, 0x00, 0x00},
        {0x2C, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00, 0x14, 0x00, 0x00},
        {0x02},
    });
    const Bytes file = test::readFile(writer.FileOutputPath);
    // The file must be longer than the prefix before the range below is formed, or its end would
    // lie past the data.
    ASSERT_GT(file.size(), expected.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(file.back(), 0x3B);
}

TEST(GIFMakerBlocksTest, ColourTableIsPaddedToAPowerOfTwoWithBlack) {
    struct Case {
        std::uint32_t colours;
        std::uint8_t packed;
        std::size_t entriesWritten;
    };
    // The low three bits n of the packed byte stand for 2^(n+1) entries: 5 colours need n = 2, so
    // 0xF2 and 8 entries. The cases sit on both sides of the powers of two, where rounding goes
    // wrong first.
    const Case cases[] = {
        {2, 0xF0, 2},    {3, 0xF1, 4},     {4, 0xF1, 4},     {5, 0xF2, 8},
        {8, 0xF2, 8},    {9, 0xF3, 16},    {17, 0xF4, 32},   {33, 0xF5, 64},
        {65, 0xF6, 128}, {128, 0xF6, 128}, {129, 0xF7, 256}, {256, 0xF7, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        // Seeding with the colour count gives each case the same palette on every run.
        std::mt19937 random(c.colours);
        const auto palette = test::randomPalette(c.colours, random);
        GIFMaker writer = test::writerWithPalette(palette);
        // High and low bytes differ, so a swapped byte order would show: 0x1234 must appear as
        // 0x34, 0x12.
        writer.Width = 0x1234;
        writer.Height = 0x0102;

        EXPECT_EQ(Access::screenDescriptor(writer),
                  (Bytes{0x34, 0x12, 0x02, 0x01, c.packed, 0x00, 0x00}));
        Bytes expected;
        for (const auto& pixel : palette)
            expected.insert(expected.end(), {pixel.Red, pixel.Green, pixel.Blue});
        // The added bytes are zero, which is black: 5 colours give 15 bytes, filled up to 24.
        expected.resize(3 * c.entriesWritten, 0x00);
        EXPECT_EQ(Access::globalColorTable(writer), expected);
    }
}

TEST(GIFMakerBlocksTest, FixedBlocks) {
    const GIFMaker writer;
    EXPECT_EQ(Access::header(writer), kHeader);
    EXPECT_EQ(Access::applicationExtension(writer, true), kLoopForever);
    Bytes playOnce = kLoopForever;
    playOnce[16] = 0x00;  // loop count 0, not 1
    playOnce[17] = 0x00;
    EXPECT_EQ(Access::applicationExtension(writer, false), playOnce);
    EXPECT_EQ(Access::graphicControl(writer, 0xABCD),
              (Bytes{0x21, 0xF9, 0x04, 0x04, 0xCD, 0xAB, 0x00, 0x00}));
    Frame frame;
    // The values are picked so that the expected bytes count from 1 to 8; a swapped field or byte
    // breaks the sequence.
    frame.WidthOffset = 0x0201;
    frame.HeightOffset = 0x0403;
    frame.Width = 0x0605;
    frame.Height = 0x0807;
    EXPECT_EQ(Access::imageDescriptor(writer, frame),
              (Bytes{0x2C, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x00}));
}

TEST(GIFMakerBlocksTest, CodeBytesGoInSubBlocksOfAtMost255) {
    GIFMaker writer;
    addSampleColours(writer);
    struct Case {
        std::size_t codeBytes;
        std::vector<std::uint8_t> lengths;
    };
    // A sub-block's length is a single byte, hence the limit of 255. Exactly 255 bytes make one
    // block with no empty one after it, and 256 make 255 + 1. With no code bytes just the size
    // byte and the terminator remain.
    const Case cases[] = {
        {0, {}}, {1, {1}}, {254, {254}}, {255, {255}}, {256, {255, 1}}, {600, {255, 255, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeBytes);
        Bytes code(c.codeBytes);
        // The pattern repeats after 256 bytes and not after 255, so a block copied from the wrong
        // position does not match.
        for (std::size_t i = 0; i < code.size(); ++i) code[i] = static_cast<std::uint8_t>(i * 7);
        Bytes expected = {0x02};
        std::size_t position = 0;
        for (const auto length : c.lengths) {
            expected.push_back(length);
            expected.insert(expected.end(), code.begin() + static_cast<std::ptrdiff_t>(position),
                            code.begin() + static_cast<std::ptrdiff_t>(position + length));
            position += length;
        }
        expected.push_back(0x00);
        EXPECT_EQ(Access::imageDataFromBytes(writer, code), expected);
    }
    // The text form goes through the same framing.
    EXPECT_EQ(Access::imageDataFromText(writer, "101010100"),
              (Bytes{0x02, 0x02, 0x54, 0x01, 0x00}));
}

TEST(GIFMakerBlocksTest, RemainingBytesInSubBlock) {
    struct Case {
        std::size_t length;
        std::uint32_t start;
        std::uint32_t expected;
    };
    // The result is the smaller of 255 and length - start, and 0 once start reaches the end. The
    // case {10, 11, 0} matters because an unsigned 10 - 11 would wrap to a huge number.
    const Case cases[] = {
        {0, 0, 0},     {10, 0, 10},   {10, 4, 6},    {10, 10, 0},     {10, 11, 0},
        {255, 0, 255}, {256, 0, 255}, {256, 255, 1}, {600, 255, 255}, {600, 510, 90},
    };
    for (const auto& c : cases) {
        const Bytes bytes(c.length);
        EXPECT_EQ(Access::remaining(bytes, c.start), c.expected) << c.length << " from " << c.start;
    }
}

// An empty frame list is accepted, not refused. ShouldRepeat is left alone here, so the test also
// fixes its default: the file plays once.
TEST_F(GIFMakerFileTest, WithoutFramesWritesOnlyTheFixedBlocks) {
    GIFMaker writer;
    writer.FileOutputPath = dir() / "empty.gif";
    writer.Width = 2;
    writer.Height = 1;
    writer.ColorTable.emplace("white", Pixel{255, 255, 255});
    writer.ColorTable.emplace("black", Pixel{0, 0, 0});
    writer.CreateGIF();
    Bytes playOnce = kLoopForever;
    playOnce[16] = playOnce[17] = 0x00;
    EXPECT_EQ(test::readFile(writer.FileOutputPath),
              concat({kHeader,
                      {0x02, 0x00, 0x01, 0x00, 0xF0, 0x00, 0x00},
                      {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00},
                      playOnce,
                      kTrailer}));
}

TEST_F(GIFMakerFileTest, ReplacesAnExistingFile) {
    const fs::path path = dir() / "out.gif";
    // The old file is far longer than the new one, so bytes left over from it would show up in the
    // comparison with a fresh file.
    test::writeFile(path, Bytes(10000, 0xEE));
    smallWriter(path).CreateGIF();
    const Bytes replaced = test::readFile(path);

    const fs::path fresh = dir() / "fresh.gif";
    smallWriter(fresh).CreateGIF();
    EXPECT_EQ(replaced, test::readFile(fresh));
}

// Geometry is the caller's business: no clipping and no check of the pixel count.
TEST_F(GIFMakerFileTest, WritesFramesOutsideTheScreenUnchanged) {
    GIFMaker writer = smallWriter(dir() / "out.gif");
    Frame odd = frameOf(30, 5, Pixel{0, 255, 0}, 7);
    odd.WidthOffset = 15;
    odd.HeightOffset = 18;
    // The frame claims 30 x 5 = 150 pixels but holds 7, and its offset lies outside the 4 x 3
    // screen. Both must pass through as given.
    odd.Pixels.resize(7);
    writer.Frames = {odd};
    writer.CreateGIF();

    const Bytes file = test::readFile(writer.FileOutputPath);
    const Bytes frameStart = {0x21, 0xF9, 0x04, 0x04, 0x07, 0x00, 0x00, 0x00, 0x2C,
                              0x0F, 0x00, 0x12, 0x00, 0x1E, 0x00, 0x05, 0x00, 0x00};
    // The frame begins after the header (6), the screen descriptor (7), three colours padded to
    // four (12) and the loop block (19), at byte 44.
    const std::size_t at = 6 + 7 + 12 + 19;
    ASSERT_GT(file.size(), at + frameStart.size());
    EXPECT_EQ(Bytes(file.begin() + at,
                    file.begin() + static_cast<std::ptrdiff_t>(at + frameStart.size())),
              frameStart);
}

// Each refusal before the file is opened names its cause and leaves an existing file alone.
TEST_F(GIFMakerFileTest, RefusesBadSettingsBeforeTouchingTheFile) {
    struct Case {
        const char* name;
        std::function<void(GIFMaker&)> spoil;
        const char* message;
    };
    const auto colours = [](std::size_t count) {
        // The inner lambda captures count by value because it runs long after the outer call has
        // returned. Just the colour table is replaced; the frames keep colours that may no longer
        // be in it, which is fine since the count is refused before any frame is coded.
        return [count](GIFMaker& writer) {
            std::mt19937 random(static_cast<std::uint32_t>(count));
            writer.ColorTable =
                test::writerWithPalette(test::randomPalette(count, random)).ColorTable;
        };
    };
    const Case cases[] = {
        {"unset path", [](GIFMaker& w) { w.FileOutputPath.clear(); }, "FileOutputPath is not set"},
        {"no colours", colours(0), "2 to 256"},
        {"one colour", colours(1), "2 to 256"},
        {"257 colours", colours(257), "2 to 256"},
        {"same colour twice",
         [](GIFMaker& w) {
             // The name is new, so the table takes the entry; the clash of colours comes to light
             // when the run starts.
             w.ColorTable.emplace("also red", Pixel{255, 0, 0});
         },
         "'red' and 'also red' have the same colour (255, 0, 0)"},
        {"second run", [](GIFMaker& w) { w.CreateGIF(); }, "already ran"},
    };
    const fs::path path = dir() / "keep.gif";
    const Bytes junk(321, 0x5A);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GIFMaker writer = smallWriter(path);
        c.spoil(writer);
        // Written after spoil, because the "second run" case makes a real GIF at this path first.
        // The refused call must then leave the junk as it is.
        test::writeFile(path, junk);
        try {
            writer.CreateGIF();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(test::readFile(path), junk);
    }
}

TEST_F(GIFMakerFileTest, FailsToOpenWithoutCreatingFolders) {
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    fs::create_directory(dir() / "a folder");
    const Case cases[] = {
        {"missing folder", dir() / "missing" / "deeper" / "out.gif", "does not exist"},
        {"path is a folder", dir() / "a folder", "cannot create"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GIFMaker writer = smallWriter(c.path);
        // The inner catch examines the message and the path, then throws again so that
        // EXPECT_THROW still sees the exception and its type.
        EXPECT_THROW(
            {
                try {
                    writer.CreateGIF();
                } catch (const fs::filesystem_error& error) {
                    EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                        << error.what();
                    // The error has to name the path the caller gave, not that of a temporary
                    // file.
                    EXPECT_EQ(error.path1(), c.path);
                    throw;
                }
            },
            fs::filesystem_error);
    }
    EXPECT_FALSE(fs::exists(dir() / "missing"));
    EXPECT_TRUE(fs::is_directory(dir() / "a folder"));
}

// Directory order is unspecified, so the names are sorted before comparing. The iterator also
// lists names that begin with a dot, which is how a leftover hidden file would be noticed.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A frame that cannot be coded ends the run: the hidden file goes, what stood at the name stays.
TEST_F(GIFMakerFileTest, BadFrameLeavesWhatStoodAtTheName) {
    struct Case {
        const char* name;
        std::vector<Pixel> pixels;
        const char* message;
    };
    // Frames and pixels are counted from 0 in the messages: "frame 1" is the second frame and
    // "pixel 2" the third pixel.
    const Case cases[] = {
        {"empty frame", {}, "frame 1: the frame has no pixels"},
        {"foreign pixel",
         {Pixel{0, 0, 255}, Pixel{0, 0, 255}, Pixel{1, 2, 3}, Pixel{0, 0, 255}},
         "frame 1: pixel 2 (1, 2, 3) is not in the colour table"},
    };
    const fs::path path = dir() / "bad.gif";
    const Bytes old(77, 0x42);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeFile(path, old);
        GIFMaker writer = smallWriter(path);
        // The second frame is the one spoilt, so the first has already been coded when the run
        // fails and there is partial output to discard.
        writer.Frames[1].Pixels = c.pixels;
        try {
            writer.CreateGIF();
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), std::string("GIFMaker: ") + c.message);
        }
        EXPECT_EQ(test::readFile(path), old);
        EXPECT_EQ(namesIn(dir()), std::vector<std::string>{"bad.gif"});
        // If this call were accepted, it could put the unfinished file at the name after all.
        EXPECT_THROW(writer.FinishGIF(), std::runtime_error);  // the run is over
    }
}

// A frame at a time, as pixels or as indices, gives the bytes of the one-call form; until the
// end nothing is at the name, and a writer dropped half-way leaves nothing at all.
TEST_F(GIFMakerFileTest, FrameAtATimeGivesTheSameFile) {
    const fs::path whole = dir() / "whole.gif";
    smallWriter(whole).CreateGIF();

    const fs::path path = dir() / "streamed.gif";
    {
        GIFMaker writer = smallWriter(path);
        // The frames are moved out so that they reach the writer through AddFrame() alone. A
        // moved-from vector has unspecified contents, hence the clear() after it.
        const std::vector<Frame> frames = std::move(writer.Frames);
        writer.Frames.clear();
        writer.BeginGIF();
        writer.AddFrame(frames[0]);
        const std::vector<std::uint8_t> indices = {2, 2, 2, 1};  // blue x 3, green
        writer.AddFrame(frames[1], indices);
        EXPECT_FALSE(fs::exists(path));
        writer.FinishGIF();
    }
    EXPECT_EQ(test::readFile(path), test::readFile(whole));

    const fs::path dropped = dir() / "dropped.gif";
    {
        GIFMaker writer = smallWriter(dropped);
        writer.BeginGIF();
        writer.AddFrame(writer.Frames[0]);
        // The three colours have the indices 0 to 2. Index 3 is outside them, even though the
        // table in the file is padded to four entries.
        const std::uint8_t outside[] = {0, 3};
        EXPECT_THROW(writer.AddFrame(writer.Frames[1], outside), std::invalid_argument);
    }
    {
        // The inner scopes destroy each writer before the folder is listed. Here no error occurs
        // at all: leaving out FinishGIF() is enough for the output to be dropped.
        GIFMaker writer = smallWriter(dropped);
        writer.BeginGIF();
        writer.AddFrame(writer.Frames[0]);
    }
    EXPECT_EQ(namesIn(dir()), (std::vector<std::string>{"streamed.gif", "whole.gif"}));
}

// A link at the name is replaced, not written through; a FIFO or a device is refused at once
// instead of being opened, which would block or write into it.
TEST_F(GIFMakerFileTest, ReplacesALinkAndRefusesWhatIsNoFile) {
    const fs::path outside = dir() / "outside.txt";
    test::writeFile(outside, Bytes(5, 0x11));
    const fs::path link = dir() / "link.gif";
    fs::create_symlink(outside, link);
    smallWriter(link).CreateGIF();
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(test::readFile(outside), Bytes(5, 0x11));
    EXPECT_EQ(test::readFile(link).back(), 0x3B);

    const fs::path fifo = dir() / "fifo.gif";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(smallWriter(fifo).CreateGIF(), fs::filesystem_error);
    // The type is checked after the refusal because a rename over the FIFO would also have got rid
    // of it without opening it.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_THROW(smallWriter("/dev/null").CreateGIF(), fs::filesystem_error);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// The file layer's own errors reach the caller unchanged, so the app can say "the disk is
// full"; the half-written file is dropped, never committed.
TEST_F(GIFMakerFileTest, TheFilesErrorsPassThrough) {
    // Stands in for the output file: the first write fails, and the destructor counts through a
    // pointer so that the count can be read once the object is gone.
    struct FullDisk final : GifFile {
        int* dropped;
        explicit FullDisk(int* d) : dropped(d) {}
        ~FullDisk() override { ++*dropped; }
        void write(std::span<const std::uint8_t>) override {
            throw std::system_error(std::make_error_code(std::errc::no_space_on_device), "full");
        }
        void commit() override { ADD_FAILURE() << "committed"; }
    };
    int dropped = 0;
    GIFMaker writer = smallWriter(dir() / "full.gif");
    // OpenFile replaces the opening of a real file. The lambda refers to dropped, which is
    // declared before the writer and so outlives it.
    writer.OpenFile = [&](const fs::path&) { return std::make_unique<FullDisk>(&dropped); };
    try {
        writer.CreateGIF();
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::no_space_on_device);
    }
    // The writer is still alive at this point, so it was the failed run that released the file,
    // not the writer's destructor.
    EXPECT_EQ(dropped, 1);
    EXPECT_TRUE(namesIn(dir()).empty());
}

// Backslashes are ordinary characters on POSIX, so a Windows-style path is one file name in the
// working directory, and a bare name is not "without a folder".
TEST_F(GIFMakerFileTest, RelativeNamesLandInTheWorkingDirectory) {
    // Relative names now resolve under dir(), which is where the loop looks for them.
    enterDir();
    for (const char* name : {"C:\\gifmaker\\xmastree.gif", "plain.gif"}) {
        SCOPED_TRACE(name);
        smallWriter(name).CreateGIF();
        EXPECT_TRUE(fs::is_regular_file(dir() / name));
    }
    // Exactly two entries: no folder was made from the backslashes and no temporary file stayed
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir()), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace pm::gif
