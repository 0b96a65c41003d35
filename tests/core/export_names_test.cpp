/*
 * Checks how a LocalDateTime becomes a picture's stamp and how folders and stamps become PNG
 * paths.
 */
#include "core/export_names.hpp"

#include <gtest/gtest.h>

namespace pm::core {
namespace {

TEST(ExportNames, TheStampWritesTheMonthTwiceAndTheHourOnTheTwentyFourHourClock) {
    struct Case {
        LocalDateTime t;
        // Month, day, four-digit year, month again, a dash, then hour, minute and second,
        // zero-padded: year 999 is written 0999, and a last field of 999999 leaves the seconds at
        // 59.
        const char* stamp;
    };
    const Case cases[] = {
        // 3 May: characters 1-2 and 9-10 are both the month, 3-4 the day.
        {{2026, 5, 3, 9, 7, 5, 0}, "0503202605-090705"},
        {{2026, 12, 31, 23, 59, 59, 999999}, "1231202612-235959"},
        {{2027, 1, 1, 0, 0, 0, 0}, "0101202701-000000"},
        {{999, 2, 9, 13, 4, 0, 0}, "0209099902-130400"},
    };
    for (const auto& c : cases) {
        const std::string s = galleryStamp(c.t);
        EXPECT_EQ(s, c.stamp);
        EXPECT_EQ(s.size(), 17u);
    }
    EXPECT_EQ(galleryPicturePath("/home/a/Pictures/Pressmark", "0503202605-090705"),
              "/home/a/Pictures/Pressmark/0503202605-090705.png");
    EXPECT_EQ(sharePicturePath("/data"), "/data/tempPhoto.png");
}

}  // namespace
}  // namespace pm::core
