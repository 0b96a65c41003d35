#include "app/progress/time_lapse.hpp"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace pm::app {
namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path =
        fs::temp_directory_path() / ("pressmark-time-lapse-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    void touch(const std::string& name) const { std::ofstream(path / name) << "x"; }
    std::vector<std::string> names() const {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(path)) left.push_back(e.path().filename());
        std::sort(left.begin(), left.end());
        return left;
    }
};

TEST(TimeLapse, NameTakesTheMomentAndNeverReplacesAnEarlierFile) {
    const Folder gallery;
    const core::LocalDateTime at{2021, 3, 5, 9, 7, 3};
    EXPECT_EQ(timeLapsePath(gallery.path, at).filename(), "timelapse-20210305-090703.gif");
    gallery.touch("timelapse-20210305-090703.gif");
    gallery.touch("timelapse-20210305-090703-2.gif");
    EXPECT_EQ(timeLapsePath(gallery.path, at).filename(), "timelapse-20210305-090703-3.gif");
}

TEST(TimeLapse, PhotosAreTheDayPicturesInDayOrder) {
    const Folder pics;
    // Two names qualify. The others fail on a date that does not exist, a name that is no date, an
    // extra ending and a missing one.
    for (const char* name : {"02.01.2022.png", "31.12.2021.png", "30.02.2021.png", "holiday.png",
                             "01.01.2022.png.bak", "01.01.2022"})
        pics.touch(name);
    fs::create_directories(pics.path / "15.06.2021.png");  // a folder, not a photo
    std::vector<std::string> keys;
    for (const auto& photo : listDailyPhotos(pics.path)) keys.push_back(photo.dayKey);
    // By date, not by text, which would put 02.01.2022 first.
    EXPECT_EQ(keys, (std::vector<std::string>{"31.12.2021", "02.01.2022"}));
}

// A small photo whose colour says which one it is.
struct TinyPhoto {
    std::uint8_t rgba[4 * 4];
    explicit TinyPhoto(std::uint8_t shade) {
        for (int i = 0; i < 4; ++i) {
            rgba[i * 4] = shade;
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(255 - shade);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(shade / 2);
            rgba[i * 4 + 3] = 255;
        }
    }
    TimeLapsePhoto photo() const { return {2, 2, rgba, 0, "3/5/2021", "2021-03-05"}; }
};

void choose(TimeLapseBuilder& builder) {
    while (!builder.choosePalette()) {
    }
}

// Over a thousand photos: the file holds one frame each, the frames are not held in memory
// (each is written as it comes) and nothing is at the name until the end.
TEST(TimeLapse, AThousandPhotosGiveAThousandFrames) {
    const Folder gallery;
    constexpr int kPhotos = 1200;
    constexpr int kSide = 24;  // small frames keep it quick; the work per frame is the same kind
    TimeLapseBuilder builder(kSide);
    for (int i = 0; i < kPhotos; ++i)
        builder.addToPalette(TinyPhoto(static_cast<std::uint8_t>(i % 256)).photo());
    choose(builder);
    const fs::path path = gallery.path / "long.gif";
    builder.begin(path);
    for (int i = 0; i < kPhotos; ++i)
        builder.addFrame(TinyPhoto(static_cast<std::uint8_t>(i % 256)).photo());
    EXPECT_FALSE(fs::exists(path));
    builder.finish();
    EXPECT_EQ(builder.frameCount(), static_cast<std::size_t>(kPhotos));

    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr) << error;
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, kPhotos);
    EXPECT_EQ(gif->SWidth, kSide);
    EXPECT_EQ(gif->SavedImages[kPhotos - 1].ImageDesc.Height, kSide);
    DGifCloseFile(gif, &error);
    EXPECT_EQ(gallery.names(), std::vector<std::string>{"long.gif"});
}

TEST(TimeLapse, AFailedOrAbandonedWriteLeavesNothingInTheFolder) {
    const Folder gallery;
    {
        TimeLapseBuilder builder;
        EXPECT_THROW(choose(builder), std::invalid_argument);  // no photos
    }
    const TinyPhoto photo(200);
    {
        // Something that is no file stands at the name: refused before anything is written.
        TimeLapseBuilder builder;
        builder.addToPalette(photo.photo());
        choose(builder);
        fs::create_directories(gallery.path / "t.gif");
        gallery.touch("t.gif/keep");
        EXPECT_THROW(builder.begin(gallery.path / "t.gif"), std::exception);
    }
    {
        // Dropped half-way, as when the view's routine ends early.
        TimeLapseBuilder builder;
        builder.addToPalette(photo.photo());
        choose(builder);
        builder.begin(gallery.path / "half.gif");
        builder.addFrame(photo.photo());
    }
    EXPECT_EQ(gallery.names(), std::vector<std::string>{"t.gif"});  // no part file stays behind
}

}  // namespace
}  // namespace pm::app
