/*
 * Checks the way from log files named by date to the figures shown about them: streaks, the best
 * day and a window of recent days. The tables hold dates as text, which day() turns into day
 * numbers, and summarise() is given today as an argument, so no summary here depends on the real
 * clock. The last test writes real files into a folder of its own and reads them back through
 * readDailyTotals().
 */
#include "core/progress_days.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "fake_culture.hpp"

namespace pm::core {
namespace {

namespace fs = std::filesystem;

// value() throws on a key that names no day, so a mistyped date in a table fails its test instead
// of comparing a wrong number.
DayNumber day(const char* key) {
    return dayNumberOfKey(key).value();
}

// Day numbers rise by one per calendar day, so a difference counts days: from 28.02.2024 over the
// 29th to 01.03.2024 is 2.
TEST(ProgressDays, DayKeysNameCalendarDaysInOrder) {
    EXPECT_EQ(day("01.03.2024") - day("28.02.2024"), 2);  // leap year
    EXPECT_EQ(day("01.01.2022") - day("31.12.2021"), 1);
    EXPECT_EQ(dateOfDayNumber(day("05.03.2021")), (LocalDateTime{2021, 3, 5}));
    EXPECT_EQ(dayNumberOf(LocalDateTime{2021, 3, 5, 23, 59}), day("05.03.2021"));
    // The form is strict: two digits, two digits and four digits with dots between and nothing
    // after. 31.02.2021 has that form but is refused as no such day exists.
    for (const char* bad : {"31.02.2021", "5.3.2021", "05-03-2021", "05.03.21", "aa.03.2021",
                            "05.13.2021", "05.03.2021.png", ""})
        EXPECT_FALSE(dayNumberOfKey(bad).has_value()) << bad;
}

// A day belongs to a streak when its total reaches streakMinimum; a missing day and one below the
// minimum both end it. Today is the exception: while it falls short, the current streak is the one
// that ended yesterday. With 10 on the 8th, 20 on the 9th and 0 on the 10th, that is 2.
TEST(ProgressDays, StreaksBestDayAndTheWindow) {
    struct Case {
        const char* what;
        // The keys compare as pointers, so this map is not in date order; the loop below files
        // each total under its day number.
        std::map<const char*, std::int32_t> logs;
        const char* today;
        int current;
        int best;
        std::int32_t bestTotal;  // 0: no best day
        // nullptr expects no best day, and bestTotal is then not compared.
        const char* bestKey;
        // Rows that leave this out use 1, so a logged zero does not count as a trained day.
        std::int32_t streakMinimum = 1;
    };
    // Where totals tie, the earliest day is the best one: three days of 5 from 30.12.2021 give
    // 30.12.2021.
    const Case cases[] = {
        {"nothing logged", {}, "10.03.2021", 0, 0, 0, nullptr},
        {"today only, still at zero", {{"10.03.2021", 0}}, "10.03.2021", 0, 0, 0, nullptr},
        {"three days up to today",
         {{"08.03.2021", 10}, {"09.03.2021", 20}, {"10.03.2021", 5}},
         "10.03.2021", 3, 3, 20, "09.03.2021"},
        {"today not trained yet keeps yesterday's streak",
         {{"08.03.2021", 10}, {"09.03.2021", 20}, {"10.03.2021", 0}},
         "10.03.2021", 2, 2, 20, "09.03.2021"},
        {"just past midnight, no log for today yet",
         {{"08.03.2021", 10}, {"09.03.2021", 20}},
         "10.03.2021", 2, 2, 20, "09.03.2021"},
        {"a missing day breaks it",
         {{"05.03.2021", 1}, {"06.03.2021", 1}, {"07.03.2021", 1}, {"09.03.2021", 1},
          {"10.03.2021", 1}},
         "10.03.2021", 2, 3, 1, "05.03.2021"},
        {"a logged zero breaks it like a missing day",
         {{"07.03.2021", 3}, {"08.03.2021", 0}, {"09.03.2021", 4}},
         "09.03.2021", 1, 1, 4, "09.03.2021"},
        {"two idle days end the current streak",
         {{"06.03.2021", 900}, {"07.03.2021", 1000}},
         "10.03.2021", 0, 2, 1000, "07.03.2021"},
        {"across a month and a year end",
         {{"30.12.2021", 5}, {"31.12.2021", 5}, {"01.01.2022", 5}},
         "01.01.2022", 3, 3, 5, "30.12.2021"},
        // Counting only days that reach a goal: a day below it breaks the streak, yet can still
        // be the best day.
        {"a day below the goal breaks the streak",
         {{"06.03.2021", 500}, {"07.03.2021", 499}, {"08.03.2021", 600}, {"09.03.2021", 500}},
         "09.03.2021", 2, 2, 600, "08.03.2021", 500},
        {"today below the goal keeps yesterday's streak",
         {{"08.03.2021", 100}, {"09.03.2021", 100}, {"10.03.2021", 99}},
         "10.03.2021", 2, 2, 100, "08.03.2021", 100},
        {"no day reaches the goal, the best day stays",
         {{"09.03.2021", 40}, {"10.03.2021", 60}},
         "10.03.2021", 0, 0, 60, "10.03.2021", 1000},
    };
    for (const auto& c : cases) {
        DailyTotals totals;
        for (const auto& [key, total] : c.logs) totals.totals[day(key)] = total;
        const auto s = summarise(totals, day(c.today), 30, c.streakMinimum);
        EXPECT_EQ(s.currentStreak, c.current) << c.what;
        EXPECT_EQ(s.bestStreak, c.best) << c.what;
        if (c.bestKey) {
            // Stops the test before an empty bestDay would be dereferenced.
            ASSERT_TRUE(s.bestDay) << c.what;
            EXPECT_EQ(s.bestDay->day, day(c.bestKey)) << c.what;
            EXPECT_EQ(s.bestDay->total, c.bestTotal) << c.what;
        } else {
            EXPECT_FALSE(s.bestDay) << c.what;
        }
    }
}

// Thirty days that include today start 29 days back: 31.03 gives 02.03 at index 0, so 03.03 is at
// index 1 and 05.03 at index 3.
TEST(ProgressDays, WindowEndsTodayWithGapsWhereNoLogExists) {
    DailyTotals totals;
    totals.totals[day("01.01.2021")] = 700;  // before the window: left out of its figures
    totals.totals[day("02.03.2021")] = 40;   // the window's first day
    totals.totals[day("05.03.2021")] = 0;
    totals.totals[day("31.03.2021")] = 250;  // today
    totals.totals[day("01.04.2021")] = 999;  // after today (a clock set back): not in the window
    const auto s = summarise(totals, day("31.03.2021"), 30);
    // The indexing below relies on this size, so a wrong one ends the test here.
    ASSERT_EQ(s.window.size(), 30u);
    EXPECT_EQ(s.firstDay, day("02.03.2021"));
    EXPECT_EQ(s.window.front(), 40);
    EXPECT_FALSE(s.window[1].has_value());
    EXPECT_EQ(s.window[3], 0);  // logged, but zero: not a gap
    EXPECT_EQ(s.window.back(), 250);
    // Neither the 700 before the window nor the 999 after it may raise this.
    EXPECT_EQ(s.windowMax, 250);
    EXPECT_EQ(s.bestDay->total, 999);  // the best day is over every day, not the window
}

// The file name gives the day and line one its total; the entries below it are not added up. A
// file with a bad name or a bad total is listed by name and does not stop the others from being
// read.
TEST(ProgressDays, ReadsLineOneOfEachLogAndSetsBadFilesAside) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path data =
        fs::temp_directory_path() / ("pressmark-progress-" + std::to_string(::getpid()));
    fs::create_directories(data);
    const auto write = [&](const char* name, const char* text) {
        // The stream is a temporary, so the file is flushed and closed before the next statement.
        std::ofstream(data / name) << text;
    };
    write("05.03.2021", "35\n25;07:05PM\n10;08:00PM\n");
    write("06.03.2021", "0");
    write("07.03.2021", "lots\n5;09:00AM\n");  // damaged total
    write("notes.txt", "1\n");                 // not a DayKey
    write("31.02.2021", "12");                 // no such day
    const testing::FakeCulture culture;
    const auto days = readDailyTotals(data.string(), culture);
    // Removed before the checks, so a failed one leaves no files behind.
    fs::remove_all(data);

    EXPECT_EQ(days.totals, (std::map<DayNumber, std::int32_t>{{day("05.03.2021"), 35},
                                                              {day("06.03.2021"), 0}}));
    // A directory is listed in no fixed order, so a sorted copy is compared.
    auto unreadable = days.unreadable;
    std::sort(unreadable.begin(), unreadable.end());
    EXPECT_EQ(unreadable, (std::vector<std::string>{"07.03.2021", "31.02.2021", "notes.txt"}));
    // A folder that does not exist throws, so it cannot be taken for one without logs.
    EXPECT_THROW((void)readDailyTotals((data / "gone").string(), culture), std::exception);
}

}  // namespace
}  // namespace pm::core
