/*
 * Tests editing a recorded day, first as lines in memory and then as a file on disk. withoutEntry
 * and withEntryCount return a new list of lines whose total is summed again from the entries.
 * rewriteDayLogInPlace then replaces the file with such lines while keeping its creation time, and
 * a failed replacement must leave what was there.
 */
#include "core/day_log_edit.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "core/file_io.hpp"
#include "fake_culture.hpp"

namespace pm::core {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing::FakeCulture;

// The index counts entries from 0 and skips the total, so entry 1 is the third line. Changing it
// from 10 to 12 gives 25 + 12 = 37.
TEST(DayLogEdit, DeletingOrChangingAnEntryRecountsTheTotal) {
    const FakeCulture culture;
    const Lines day = {"35", "25;07:05PM", "10;07:07PM"};
    struct Case {
        const char* what;
        Lines result;
        Lines expected;
    };
    const Case cases[] = {
        {"delete the first", withoutEntry(day, 0, culture), {"10", "10;07:07PM"}},
        {"delete the last", withoutEntry(day, 1, culture), {"25", "25;07:05PM"}},
        {"delete the only one", withoutEntry({"4", "4;08:00AM"}, 0, culture), {"0"}},
        {"change a count, the time stays",
         withEntryCount(day, 1, "12", culture),
         {"37", "25;07:05PM", "12;07:07PM"}},
        // A damaged total is put right by any edit; a damaged entry is kept but adds nothing.
        {"a damaged total is recounted",
         withEntryCount({"lots", "5;09:00AM", "x;10:00AM"}, 0, "6", culture),
         {"6", "6;09:00AM", "x;10:00AM"}},
        {"an entry without a time keeps none",
         withEntryCount({"3", "3"}, 0, "7", culture),
         {"7", "7"}},
        {"more fields after the time are kept",
         withEntryCount({"3", "3;01:00PM;x"}, 0, "8", culture),
         {"8", "8;01:00PM;x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
}

// A day with only its total has no entry 0, and an empty list has not even a total. In the last
// case the new count of 1 joins 2147483647, which passes the 32-bit maximum by one.
TEST(DayLogEdit, RefusesAnEntryTheDayDoesNotHaveAndATotalPast32Bits) {
    const FakeCulture culture;
    EXPECT_THROW((void)withoutEntry({"0"}, 0, culture), std::out_of_range);
    EXPECT_THROW((void)withoutEntry({}, 0, culture), std::out_of_range);
    EXPECT_THROW((void)withEntryCount({"5", "5;09:00AM"}, 1, "3", culture), std::out_of_range);
    EXPECT_THROW(
        (void)withEntryCount({"2147483647", "2147483647;09:00AM", "0;10:00AM"}, 1, "1", culture),
        std::overflow_error);
}

class DayLogRewrite : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("pressmark-edit-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(DayLogRewrite, KeepsTheDaysCreationTimeSoItKeepsItsPlace) {
    const fs::path day = folder_ / "05.03.2021";
    writeAllTextAtomic(day, "35\n25;07:05PM\n10;07:07PM\n");
    // September 2020 is far enough back that a file created during the test cannot have this time
    // by chance.
    const std::time_t longAgo = 1'600'000'000;
    // The pair sets the access time first and the modification time second.
    const struct timespec times[2] = {{longAgo, 0}, {longAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, day.c_str(), times, 0), 0);
    // Read back through the same function as the final check, so the comparison does not depend on
    // how the file system rounds times.
    const std::int64_t before = creationTimeUtc(day);

    EXPECT_TRUE(rewriteDayLogInPlace(day, {"10", "10;07:07PM"}));
    EXPECT_EQ(readAllText(day), "10\n10;07:07PM\n");
    EXPECT_EQ(creationTimeUtc(day), before);
}

TEST_F(DayLogRewrite, AFailedWriteLeavesTheOldFile) {
    // A folder in place of the file: the rename over it fails.
    const fs::path day = folder_ / "06.03.2021";
    // The inner folder makes the target non-empty, and finding it afterwards shows that the failed
    // rewrite removed nothing.
    fs::create_directories(day / "inside");
    EXPECT_THROW((void)rewriteDayLogInPlace(day, {"0"}), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(day / "inside"));
}

}  // namespace
}  // namespace pm::core
