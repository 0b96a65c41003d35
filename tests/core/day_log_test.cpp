#include "core/day_log.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/daily_goal.hpp"
#include "core/day_key.hpp"
#include "core/home_texts.hpp"
#include "fake_culture.hpp"

namespace pm::core {
namespace {

namespace fs = std::filesystem;
using testing::FakeCulture;

LocalDateTime at(const char* iso) {
    return LocalDateTime::parseIso(iso);
}

// Day and month come first and the year is padded to four digits, so the length is fixed and
// equals kDayKeyLength. The first two cases lie either side of midnight.
TEST(DayKey, IsTheFixedDayMonthYearPatternOfTheLocalDate) {
    struct Case {
        const char* moment;
        const char* key;
    };
    const Case cases[] = {
        {"2021-03-05 23:59:00", "05.03.2021"},
        {"2021-03-06 00:00:00", "06.03.2021"},  // one minute later: the next day
        {"2021-12-31 12:00:00", "31.12.2021"},
        {"2024-02-29 08:30:00", "29.02.2024"},
        {"0999-01-01 00:00:00", "01.01.0999"},  // still ten characters
    };
    for (const auto& c : cases) {
        const std::string key = dayKey(at(c.moment));
        EXPECT_EQ(key, c.key) << c.moment;
        EXPECT_EQ(key.size(), kDayKeyLength) << c.moment;
    }
}

TEST(DayKey, NamesThePhotoFileAndTheRotationKey) {
    EXPECT_EQ(photoRotationKey("05.03.2021"), "05.03.2021pic");
    EXPECT_EQ(dayLogPath("/r/Data", "05.03.2021"), "/r/Data/05.03.2021");
    EXPECT_EQ(photoPath("/r/Pics", "05.03.2021"), "/r/Pics/05.03.2021.png");
    EXPECT_EQ(dataFolderPath("/r"), "/r/Data");
    EXPECT_EQ(picsFolderPath("/r"), "/r/Pics");
}

// A Data folder of its own for each test.
class DayLogFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name and the process id together keep folders apart, even when tests run in
        // parallel. Anything left under the same name by an interrupted run is removed first.
        folder_ = fs::temp_directory_path() /
                  ("pressmark-daylog-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    [[nodiscard]] std::string path(const std::string& key) const {
        return dayLogPath(folder_.string(), key);
    }
    void write(const std::string& key, const std::string& text) const {
        // Binary mode keeps the line ends exactly as the test spells them. The temporary stream
        // closes at the end of the statement, so the text is on file before the next line reads
        // it.
        std::ofstream(path(key), std::ios::binary) << text;
    }
    [[nodiscard]] std::string read(const std::string& key) const { return readAllText(path(key)); }
    // Counts what lies directly in the folder, so a leftover temporary file would show up.
    [[nodiscard]] std::size_t fileCount() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
    FakeCulture culture_;
};

TEST_F(DayLogFiles, ANewDayLogHoldsZeroWithoutALineEndAndNoSession) {
    createDayLog(path("05.03.2021"));
    EXPECT_EQ(read("05.03.2021"), "0");
    EXPECT_EQ(readTotal(path("05.03.2021"), culture_), 0);
    EXPECT_EQ(readAllLines(path("05.03.2021")).size(), 1u);
}

TEST_F(DayLogFiles, TheTotalIsLineOneWhateverTheLineEnds) {
    struct Case {
        const char* text;
        std::int32_t total;
    };
    const Case cases[] = {
        {"1200", 1200},
        {"35\n25;07:05PM\n10;07:10PM\n", 35},
        {"35\r\n25;07:05PM\r\n", 35},
        {"35\r25;07:05PM", 35},
        {"-4\n", -4},
    };
    for (const auto& c : cases) {
        write("d", c.text);
        EXPECT_EQ(readTotal(path("d"), culture_), c.total) << c.text;
    }
}

TEST_F(DayLogFiles, ATotalThatIsNotAWholeNumberOrAMissingFileFails) {
    for (const char* text : {"", "abc\n", "12.5\n", "99999999999\n", "\n3\n"}) {
        write("d", text);
        EXPECT_THROW((void)readTotal(path("d"), culture_), FormatError) << '"' << text << '"';
    }
    EXPECT_THROW((void)readTotal(path("missing"), culture_), std::runtime_error);
}

// The summary the history shows must agree with splitting the file into lines.
TEST_F(DayLogFiles, ASummaryIsLineOneAndTheNumberOfEntryLines) {
    // The literal after the byte order mark is split in two because a hex escape takes every hex
    // digit that follows, so the 5 would otherwise become part of it.
    const char* texts[] = {"0",
                           "35\n25;07:05PM\n10;07:10PM\n",
                           "35\r\n25;07:05PM\r\n",
                           "35\r25;07:05PM",
                           "",
                           "\n",
                           "\n\n",
                           ("\xEF\xBB\xBF"
                            "5\n1;08:00AM"),
                           "7\r\r\n3;x"};
    for (const char* text : texts) {
        write("d", text);
        const auto lines = readAllLines(path("d"));
        const DayLogSummary summary = readDayLogSummary(path("d"));
        // A file with no lines gives no total at all, which differs from a first line that is
        // empty.
        EXPECT_EQ(summary.totalText.has_value(), !lines.empty()) << '"' << text << '"';
        if (!lines.empty()) {
            EXPECT_EQ(*summary.totalText, lines.front()) << '"' << text << '"';
        }
        // The entries are the lines after the total. The empty case is handled apart because 0 - 1
        // would wrap around in an unsigned size.
        EXPECT_EQ(summary.entries, lines.empty() ? 0 : lines.size() - 1) << '"' << text << '"';
    }
}

// Far more than any day's recordings: its total still shows, but nothing reads the whole file,
// and a recording into it fails before anything is written.
TEST_F(DayLogFiles, AnOversizedDayLogIsRefusedUnreadWhileItsTotalStillReads) {
    // The loop stops as soon as the text passes the limit. Each entry is 11 bytes, so the file
    // ends up at most 11 bytes over and tests the limit closely.
    std::string text = "35\n";
    while (text.size() <= kMaxDayLogBytes) text += "25;07:05PM\n";
    write("d", text);
    // The total needs only the first line, so the size limit does not apply to it.
    EXPECT_EQ(readTotal(path("d"), culture_), 35);
    const auto isTooLarge = [](const std::system_error& e) {
        return e.code() == std::errc::file_too_large;
    };
    try {
        (void)readDayLogLines(path("d"));
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_TRUE(isTooLarge(e)) << e.what();
    }
    try {
        (void)readDayLogSummary(path("d"));
        ADD_FAILURE() << "no exception";
    } catch (const std::system_error& e) {
        EXPECT_TRUE(isTooLarge(e)) << e.what();
    }
    EXPECT_THROW(recordEntry(path("d"), 60, "25", at("2021-03-05 19:05:00"), culture_),
                 std::system_error);
    // An unchanged size shows that the refused recording did not append its entry.
    EXPECT_EQ(fs::file_size(path("d")), text.size());

    // A line 1 that no total is that long is a damaged total, not a read of the whole line.
    write("d", std::string(kMaxTotalLength + 1, '1') + "\n5;07:05PM\n");
    // This is the error for a malformed total, not the one for an oversized file.
    EXPECT_THROW((void)readTotal(path("d"), culture_), FormatError);
}

TEST_F(DayLogFiles, RecordingReplacesTheTotalAndAppendsTheEntryAsTyped) {
    createDayLog(path("d"));
    // The caller passes the new total, not the amount to add, and the typed count only goes into
    // the entry line.
    recordEntry(path("d"), 25, "25", at("2021-03-05 19:05:00"), culture_);
    EXPECT_EQ(read("d"), "25\n25;07:05PM\n");
    // A count typed with a leading zero is kept as typed; the caller adds 25.
    recordEntry(path("d"), 50, "025", at("2021-03-05 00:10:59"), culture_);
    recordEntry(path("d"), 50, "0", at("2021-03-05 12:00:00"), culture_);
    EXPECT_EQ(read("d"), "50\n25;07:05PM\n025;12:10AM\n0;12:00PM\n");
    // Every write goes through a temporary file that is gone afterwards.
    EXPECT_EQ(fileCount(), 1u);
}

// The old file mixes CRLF with a last line that has no end. After recording, every line ends in
// LF, so the new entry cannot run into the one before it.
TEST_F(DayLogFiles, RecordingNormalisesTheLineEndsOfWhatItRewrites) {
    write("d", "10\r\n10;09:00AM");
    recordEntry(path("d"), 15, "5", at("2021-03-05 21:30:00"), culture_);
    EXPECT_EQ(read("d"), "15\n10;09:00AM\n5;09:30PM\n");
}

// Recording does not create the file, so createDayLog has to come first.
TEST_F(DayLogFiles, RecordingIntoAMissingDayLogWritesNothing) {
    EXPECT_THROW(recordEntry(path("missing"), 5, "5", at("2021-03-05 10:00:00"), culture_),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(path("missing")));
}

// An empty file (a damaged day, recounted as 0) gets its total line back with the entry.
TEST_F(DayLogFiles, RecordingIntoAnEmptyDayLogWritesTheTotalLineFirst) {
    write("empty", "");
    recordEntry(path("empty"), 5, "5", at("2021-03-05 10:00:00"), culture_);
    EXPECT_EQ(read("empty"), "5\n5;10:00AM\n");
}

TEST(DayLogRecount, ADamagedTotalIsTheSumOfTheEntriesThatRead) {
    const FakeCulture culture;
    struct Case {
        std::vector<std::string> lines;
        std::int32_t total;
        std::size_t counted;
    };
    const Case cases[] = {
        {{"3O", "10;08:00AM", "20;09:00AM"}, 30, 2},
        {{}, 0, 0},
        {{"x"}, 0, 0},
        // Entries that do not read are left out; a count without its time still counts.
        {{"?", "10;08:00AM", "ten;09:00AM", "", "7"}, 17, 2},
        {{"?", "2147483647;08:00AM", "5;09:00AM"}, 2147483647, 2},
    };
    for (const auto& c : cases) {
        // Starting at 99 exposes a call that leaves the counter unset, even where the right answer
        // is 0.
        std::size_t counted = 99;
        EXPECT_EQ(recountedTotal(c.lines, culture, &counted), c.total) << c.lines.size();
        EXPECT_EQ(counted, c.counted) << c.lines.size();
    }
}

// Unlike a recount, adding to a total does not stop at the limit but returns no value. The lowest
// value is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus
// applies.
TEST(DayLogRecount, ATotalThatWouldPassThirtyTwoBitsIsRefused) {
    EXPECT_EQ(addedToTotal(35, 25), 60);
    EXPECT_EQ(addedToTotal(0, 2147483647), 2147483647);
    EXPECT_EQ(addedToTotal(1940, 2147483647), std::nullopt);
    EXPECT_EQ(addedToTotal(-2147483647 - 1, -1), std::nullopt);
}

TEST_F(DayLogFiles, DayLogsAreListedByCreationTimeNotByName) {
    // Day keys do not sort as texts: 01.04.2021 would come before 31.03.2021.
    createDayLog(path("01.04.2021"));
    createDayLog(path("31.03.2021"));
    createDayLog(path("30.03.2021"));
    const auto now = fs::file_time_type::clock::now();
    // The files are created within moments of each other, so two are moved back by 48 and 24 hours
    // to give a clear order. The third keeps its time and must come last.
    fs::last_write_time(path("30.03.2021"), now - std::chrono::hours(48));
    fs::last_write_time(path("31.03.2021"), now - std::chrono::hours(24));
    const auto logs = listDayLogs(folder_.string());
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0].name, "30.03.2021");
    EXPECT_EQ(logs[1].name, "31.03.2021");
    EXPECT_EQ(logs[2].name, "01.04.2021");
    EXPECT_EQ(logs[2].fullPath, fs::path(path("01.04.2021")));
}

TEST(HomeTexts, ShowTheTotalAndWhatIsLeftOfTheGoalUnclamped) {
    struct Case {
        std::int32_t total;
        const char* did;
        const char* left;
        // Cases that give no goal use the default, which their texts show to be 1000.
        std::int32_t goal = kDailyGoal;
    };
    // Past the goal the remainder goes negative: 50 - 60 = -10. The last case needs more than 32
    // bits, since 1000 + 2147483648 = 2147484648.
    const Case cases[] = {
        {0, "You did 0 pushups today!", "You have 1000 pushups left to reach your goal!"},
        {35, "You did 35 pushups today!", "You have 15 pushups left to reach your goal!", 50},
        {60, "You did 60 pushups today!", "You have -10 pushups left to reach your goal!", 50},
        {35, "You did 35 pushups today!", "You have 965 pushups left to reach your goal!"},
        {1000, "You did 1000 pushups today!", "You have 0 pushups left to reach your goal!"},
        {1200, "You did 1200 pushups today!", "You have -200 pushups left to reach your goal!"},
        {-2147483647 - 1, "You did -2147483648 pushups today!",
         "You have 2147484648 pushups left to reach your goal!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(currentPushupsText(c.total), c.did);
        EXPECT_EQ(goalText(c.total, c.goal), c.left);
    }
}

// Goals from 1 to 100'000 are accepted, both ends included. Anything outside becomes 1000 and is
// not moved to the nearest bound, so 100'001 does not read as 100'000.
TEST(DailyGoal, AStoredGoalOutsideTheFieldsBoundsReadsAsTheDefault) {
    struct Case {
        std::optional<std::int32_t> stored;
        std::int32_t goal;
    };
    const Case cases[] = {
        {std::nullopt, 1000}, {1, 1},          {250, 250}, {100'000, 100'000}, {0, 1000},
        {-5, 1000},           {100'001, 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(dailyGoalOf(c.stored), c.goal) << c.stored.value_or(-1);
    // With the flag off a single pushup is enough, whatever the goal. With it on, the goal itself
    // is the minimum.
    EXPECT_EQ(streakMinimumOf(250, false), 1);
    EXPECT_EQ(streakMinimumOf(250, true), 250);
}

// The label follows the culture, here with slashes, while the file name of the same day keeps its
// fixed pattern with dots.
TEST(HomeTexts, TheDayLabelUsesTheCulturesShortDate) {
    const FakeCulture culture;
    const auto date = at("2021-03-05 00:00:00");
    EXPECT_EQ(todayText(date, culture), "Today is\n05/03/2021");
    EXPECT_EQ(todayTextAfterSessionDayChange(date, culture),
              "Today is\n05/03/2021\nIt's tomorrow since you did pushups");
    EXPECT_EQ(todayTextAfterManualDayChange(date, culture),
              "Today is\n05/03/2021\nIt's tomorrow since you manually inputted pushups");
}

}  // namespace
}  // namespace pm::core
