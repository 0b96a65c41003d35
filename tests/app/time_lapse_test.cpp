/*
 * Tests the file side of the time-lapse: choosing a free name, listing the day photos and writing
 * the GIF without leaving debris. Each test works in a real temporary folder that a Folder object
 * creates and removes.
 */
#include "app/progress/time_lapse.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace pm::app {
namespace {

namespace fs = std::filesystem;

// Removes the folder when it goes out of scope, also when an ASSERT returns early. The path
// depends only on the process, so two of these must not be alive at once in one test.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("pressmark-time-lapse-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path); }
    ~Folder() { fs::remove_all(path); }
    void touch(const std::string& name) const { std::ofstream(path / name) << "x"; }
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

TEST(TimeLapse, AFailedWriteLeavesNothingInTheFolder) {
    const Folder gallery;
    TimeLapseBuilder builder;
    // Writing without a single frame is refused.
    EXPECT_THROW(builder.write(gallery.path / "empty.gif"), std::invalid_argument);
    const std::uint8_t rgba[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    builder.addFrame(2, 2, rgba, 0, "3/5/2021", "2021-03-05");
    EXPECT_EQ(builder.frameCount(), 1u);
    // The GIF is coded whole, then cannot take the place of what stands at its name.
    fs::create_directories(gallery.path / "t.gif");
    // A file inside keeps the folder from being empty, so it cannot be replaced by the finished
    // GIF.
    gallery.touch("t.gif/keep");
    EXPECT_THROW(builder.write(gallery.path / "t.gif"), std::exception);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(gallery.path)) left.push_back(e.path().filename());
    EXPECT_EQ(left, (std::vector<std::string>{"t.gif"}));  // no part file stays behind
}

}  // namespace
}  // namespace pm::app
