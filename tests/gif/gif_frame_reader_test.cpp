// The frame-by-frame reader: every frame of the project's writer exactly and at its delay, read
// from the file; giflib's frames with each disposal and a transparent colour that holds for one
// image only; going round again; damage found at any frame.
#include "gif/gif_frame_reader.hpp"

#include <gif_lib.h>
#include <sys/stat.h>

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

using GifFrameReaderFileTest = test::TempDirTest;

// The writer and the reader are checked against each other: the pixels put into each frame are the
// ones that must come out as RGBA. Screen and frame sizes agree and no colour is transparent, so
// each frame replaces the whole picture and can be compared without regard to the one before.
TEST_F(GifFrameReaderFileTest, ReadsEveryFrameOfTheWriterFromItsFileAndGoesRound) {
    GIFMaker writer;
    writer.FileOutputPath = dir() / "a.gif";
    writer.Width = 53;
    writer.Height = 41;
    std::vector<Pixel> colours;
    for (int i = 0; i < 200; ++i) {
        // Red is i itself, so the 200 colours all differ even where the blue value wraps: i = 40
        // gives 280, which is kept as 24. They have to differ because the writer refuses a table
        // holding one colour twice.
        const Pixel p{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                      static_cast<std::uint8_t>(i * 7)};
        colours.push_back(p);
        writer.ColorTable.emplace("c" + std::to_string(i), p);
    }
    // A fixed seed makes a failing pixel number repeatable from run to run.
    std::mt19937 random(11);
    // Three different delays, not in rising order, show a reader that hands out the delay of a
    // neighbouring frame.
    const std::uint16_t delays[] = {25, 3, 100};
    for (const std::uint16_t delay : delays) {
        Frame frame;
        frame.Width = writer.Width;
        frame.Height = writer.Height;
        frame.AnimationDelay = delay;
        for (int i = 0; i < writer.Width * writer.Height; ++i)
            frame.Pixels.push_back(colours[random() % colours.size()]);
        writer.Frames.push_back(frame);
    }
    writer.CreateGIF();

    GifFrameReader reader(writer.FileOutputPath);
    ASSERT_EQ(reader.width(), 53);
    ASSERT_EQ(reader.height(), 41);
    // Each call advances the reader by one frame, so f must follow the reader's own position: 0,
    // 1, 2, then 0 again after rewind(). The ASSERT macros return from this lambda and not from
    // the test.
    const auto expectFrame = [&](std::size_t f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        ASSERT_TRUE(reader.next());
        EXPECT_EQ(reader.framesDrawn(), f + 1);
        EXPECT_EQ(reader.delay(), delays[f]);
        const auto& want = writer.Frames[f].Pixels;
        ASSERT_EQ(reader.rgba().size(), want.size() * 4);
        // Pixel i takes four bytes from i * 4, row after row: pixel 54 is column 1 of row 1 and
        // starts at byte 216. The first wrong pixel ends the loop, which avoids thousands of
        // messages for one misread code.
        for (std::size_t i = 0; i < want.size(); ++i) {
            const std::vector<std::uint8_t> got(
                reader.rgba().begin() + static_cast<long>(i * 4),
                reader.rgba().begin() + static_cast<long>(i * 4 + 4));
            ASSERT_EQ(got,
                      (std::vector<std::uint8_t>{want[i].Red, want[i].Green, want[i].Blue, 255}))
                << "pixel " << i;
        }
    };
    for (std::size_t f = 0; f < 3; ++f) expectFrame(f);
    // Taken before the next call, so that the picture after the trailer has something to be
    // compared with.
    const auto last = reader.rgba();
    EXPECT_FALSE(reader.next());
    EXPECT_EQ(reader.rgba(), last);  // the trailer leaves the last frame standing
    // The reader has just reported the end; going back must clear that state as well as the frame
    // count, or the next call would still return false.
    reader.rewind();
    EXPECT_EQ(reader.framesDrawn(), 0u);
    expectFrame(0);
}

// The constructor itself must throw, before any frame is asked for. A blocking open of a FIFO with
// no writer would hang the test instead of failing it.
TEST_F(GifFrameReaderFileTest, RefusesWhatIsNoRegularFile) {
    const auto fifo = dir() / "fifo.gif";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& path : {dir(), fifo, dir() / "missing.gif"}) {
        SCOPED_TRACE(path.string());
        EXPECT_THROW(GifFrameReader{path}, std::runtime_error);
    }
}

// Writes a GIF with giflib, frame by frame.
class GiflibWriter {
  public:
    // giflib keeps the address of bytes_ for its callback, so the object must stay where it was
    // built. A failed open throws here; later failures gather in ok_ and are reported by finish().
    GiflibWriter(int width, int height, std::vector<GifColorType> colours) {
        int error = 0;
        gif_ = EGifOpen(
            &bytes_,
            [](GifFileType* g, const GifByteType* data, int n) {
                auto* out = static_cast<Bytes*>(g->UserData);
                // Returning n tells giflib that everything was taken; a smaller number counts as a
                // write error.
                out->insert(out->end(), data, data + n);
                return n;
            },
            &error);
        if (!gif_) throw std::runtime_error("EGifOpen failed");
        // The version goes out together with the screen descriptor, so it has to be chosen before
        // that call. Graphic control blocks belong to the newer version.
        EGifSetGifVersion(gif_, true);
        // giflib accepts a colour count that is a power of two and returns null for others. The
        // screen descriptor call makes its own copy of the map, which is why this one can be freed
        // straight afterwards.
        ColorMapObject* map = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
        ok_ = EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
        GifFreeMapObject(map);
    }
    // An image of one row after another; `disposal` < 0 writes no graphic control block.
    void image(int left, int top, int width, const std::vector<GifPixelType>& pixels, int disposal,
               int delay = 0, int transparent = -1) {
        if (disposal >= 0) {
            // Disposal sits from bit 2 upwards and the transparency flag in bit 0: disposal 3 with
            // a transparent colour gives 3 << 2 | 1 = 13. The delay follows low byte first, so 300
            // becomes 44, 1.
            const GifByteType control[4] = {
                static_cast<GifByteType>(disposal << 2 | (transparent >= 0 ? 1 : 0)),
                static_cast<GifByteType>(delay & 255), static_cast<GifByteType>(delay >> 8),
                static_cast<GifByteType>(transparent >= 0 ? transparent : 0)};
            // A control block applies to the image after it, so it must be written before the
            // descriptor. Once ok_ is false, the && skips the remaining giflib writes.
            ok_ = ok_ && EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        }
        // The pixel count must be a multiple of the width, since the division drops a remainder: 8
        // pixels at width 4 make 2 rows.
        const int height = static_cast<int>(pixels.size()) / width;
        ok_ = ok_ && EGifPutImageDesc(gif_, left, top, width, height, false, nullptr) == GIF_OK;
        // EGifPutLine takes a writable buffer and may mask the values in place, hence the copy. It
        // counts pixels and not rows, so one call can carry the whole image.
        std::vector<GifPixelType> line(pixels);
        ok_ = ok_ && EGifPutLine(gif_, line.data(), static_cast<int>(line.size())) == GIF_OK;
    }
    // Call this once, last: closing writes the trailer into bytes_ and frees gif_. ok_ is looked
    // at after the close so that giflib's memory is released on failure too.
    Bytes finish() {
        int error = 0;
        EGifCloseFile(gif_, &error);
        if (!ok_) throw std::runtime_error("giflib could not write the test file");
        return bytes_;
    }

  private:
    GifFileType* gif_ = nullptr;
    Bytes bytes_;
    bool ok_ = true;
};

// The screen as letters: R G B W for the four test colours, '.' for transparent, rows by '/'.
std::string screenText(const GifFrameReader& reader) {
    std::string out;
    for (int y = 0; y < reader.height(); ++y) {
        if (y) out += '/';
        for (int x = 0; x < reader.width(); ++x) {
            const auto* p = &reader.rgba()[static_cast<std::size_t>(y * reader.width() + x) * 4];
            // Alpha is tested first because the colour of a transparent pixel does not matter.
            // White comes before red, as both have red at 255. An unexpected colour turns into '?'
            // and fails the comparison.
            if (p[3] == 0)
                out += '.';
            else if (p[0] == 255 && p[1] == 255)
                out += 'W';
            else
                out += p[0] == 255 ? 'R' : p[1] == 255 ? 'G' : p[2] == 255 ? 'B' : '?';
        }
    }
    return out;
}

TEST(GifFrameReaderTest, DisposesOfEachFrameAsItAsks) {
    GiflibWriter w(4, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}});
    w.image(0, 0, 4, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 7);  // kept
    w.image(1, 0, 2, {1, 1}, 2, 3);                    // cleared afterwards
    w.image(0, 1, 2, {2, 3}, 3, 5, 3);                 // white transparent; undone afterwards
    w.image(3, 1, 1, {3}, -1);                         // no control block: white shows
    const Bytes bytes = w.finish();

    struct Step {
        const char* screen;
        int delay;
    };
    // The second image puts G at columns 1 and 2 of the top row; its disposal clears them to
    // "R..R" before the third is drawn. There index 3 is transparent, so the bottom row reads
    // "BRRR". Undoing that image brings back "RRRR", and the last one sets its corner to W. Its
    // delay is 0: the 5 before it must not carry over.
    const Step steps[] = {
        {"RRRR/RRRR", 7},
        {"RGGR/RRRR", 3},
        {"R..R/BRRR", 5},
        {"R..R/RRRW", 0},
    };
    GifFrameReader reader(bytes);
    // The second round starts from the leftover "R..R/RRRW", so it passes only if rewind() also
    // resets the screen and any pending disposal.
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::to_string(round) + ": " + step.screen);
            ASSERT_TRUE(reader.next());
            EXPECT_EQ(screenText(reader), step.screen);
            EXPECT_EQ(reader.delay(), step.delay);
        }
        EXPECT_FALSE(reader.next());
        reader.rewind();
    }
}

TEST(GifFrameReaderTest, FindsDamageAtTheFrameItIsIn) {
    // A 2 x 1 screen of two colours and a whole first image: clear, 0, 0, end in three bits.
    const Bytes start = {'G', 'I', 'F',  '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0,    0,    0,
                         0,   255, 0x2C, 0,   0,   0,   0, 2, 0, 1, 0,    0, 2, 2,   0x04, 0x0A, 0};
    // Each case adds bytes to a copy of the good start. The four codes 4, 0, 0, 5 are packed from
    // the low bit up: 4 + (5 << 9) = 0x0A04, stored as 0x04, 0x0A.
    const auto then = [&](std::initializer_list<std::uint8_t> more) {
        Bytes b = start;
        b.insert(b.end(), more);
        return b;
    };
    // A second image of one pixel that stops just before its minimum code size; imageThen supplies
    // that byte and the data.
    const Bytes image = then({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});
    const auto imageThen = [&](std::initializer_list<std::uint8_t> more) {
        Bytes b = image;
        b.insert(b.end(), more);
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* says;
    };
    // With a minimum code size of 2 the codes have three bits, so 0x07 reads as code 7, past clear
    // (4) and end (5). In the last case the height bytes 0xff, 0xf8 make 0xf8ff = 63743.
    const Case cases[] = {
        {"the end after the first image", start, "ends early"},
        {"an unknown block", then({0x99}), "unknown block 153"},
        {"a control block cut short", then({0x21, 0xF9, 4, 0}), "ends early"},
        {"an image descriptor cut short", then({0x2C, 0, 0, 0}), "ends early"},
        {"a code size of 12", imageThen({12, 1, 0, 0}), "minimum code size of 12"},
        {"an undefined first code", imageThen({2, 1, 0x07, 0}), "undefined code"},
        {"an image too large to hold",
         then({0x2C, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xf8, 0, 2, 2, 0x44, 1, 0, 0x3B}),
         "65535 x 63743"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GifFrameReader reader(c.bytes);
        // The first frame must still be drawn in full: damage further on may not be reported early
        // or spoil what came before it.
        ASSERT_TRUE(reader.next());
        EXPECT_EQ(screenText(reader), "RR");
        try {
            (void)reader.next();
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // A file of no image says so at its first frame, and again after going back.
    const Bytes noImage{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B};
    // Built outside the EXPECT_THROW lines, because the header and the screen descriptor are valid
    // and must be accepted.
    GifFrameReader empty(noImage);
    EXPECT_THROW((void)empty.next(), std::runtime_error);
    empty.rewind();
    EXPECT_THROW((void)empty.next(), std::runtime_error);
}

}  // namespace
}  // namespace pm::gif
