// What the share sheet previews: a PNG as it is, a GIF's first frame, and a refusal, saying why,
// for anything else, checked before a byte is read where reading could hang or exhaust memory.
#include "app/over_app/shared_picture.hpp"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "gif/gif_maker.hpp"
#include "platform/common/png_images.hpp"
#include "tests/platform/temp_folder.hpp"

namespace pm::app {
namespace {

namespace fs = std::filesystem;

TEST(SharedPictureTest, ReadsAPngOrAGifsFirstFrameAndRefusesTheRest) {
    platform::test::TempFolder tmp;
    const platform::PngImages images;
    // Width and height differ, here and in the GIF, so a reader that swapped them would be caught.
    const auto png = images.encodePng(platform::Texture(6, 4), true);
    std::ofstream(tmp / "p.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    gif::GIFMaker writer;
    writer.FileOutputPath = tmp / "t.gif";
    writer.Width = 5;
    writer.Height = 3;
    writer.ColorTable.emplace("a", gif::Pixel{1, 2, 3});
    writer.ColorTable.emplace("b", gif::Pixel{4, 5, 6});
    // All 15 pixels (5 * 3) have the second colour of the table, so a reader that always took the
    // first entry would give 1, 2, 3 instead of 4, 5, 6.
    writer.Frames.push_back({25, std::vector<gif::Pixel>(15, gif::Pixel{4, 5, 6}), 5, 3, 0, 0});
    writer.CreateGIF();
    std::ofstream(tmp / "bad.gif") << "GIF89a and then nothing";
    std::ofstream(tmp / "text.png") << "not a picture";
    // Opening a pipe for reading blocks while nobody writes to it, so the refusal must come from
    // the file's type, before it is opened; otherwise the test would hang.
    ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
    fs::create_directory(tmp / "folder");
    std::ofstream(tmp / "huge.png").close();
    // One byte past the limit, so the size alone must be the reason for refusing it.
    fs::resize_file(tmp / "huge.png", kMaxSharedPictureBytes + 1);  // sparse: no disk used

    const auto p = readSharedPicture(images, tmp / "p.png");
    EXPECT_EQ(p.width, 6);
    EXPECT_EQ(p.height, 4);
    const auto g = readSharedPicture(images, tmp / "t.gif");
    ASSERT_EQ(g.width, 5);
    ASSERT_EQ(g.height, 3);
    // The first four bytes are one pixel; a GIF colour has no alpha, so the reader has to fill in
    // 255.
    EXPECT_EQ(std::vector<std::uint8_t>(g.rgba.begin(), g.rgba.begin() + 4),
              (std::vector<std::uint8_t>{4, 5, 6, 255}));

    struct Case {
        const char* file;
        const char* says;
    };
    for (const Case& c :
         {Case{"bad.gif", "not a readable GIF"}, Case{"text.png", ""},
          Case{"fifo", "not a regular file"}, Case{"folder", "not a regular file"},
          Case{"missing.png", "not a regular file"}, Case{"huge.png", "too large"}}) {
        SCOPED_TRACE(c.file);
        try {
            (void)readSharedPicture(images, tmp / c.file);
            // Reached only if the read succeeded. ADD_FAILURE records this and lets the remaining
            // cases run.
            ADD_FAILURE() << "read";
        } catch (const std::exception& e) {
            // Looks for the expected words anywhere in the message, leaving the rest of its
            // wording free.
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace pm::app
