#include "core/reminder_settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace pm::core {
namespace {

TEST(ReminderSettings, ReadsLineByLineAndKeepsWhatCameBeforeABadLine) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> textIndex;
        std::optional<std::int32_t> minutesIndex;
        std::optional<bool> enabled;
        const char* problem;
    };
    const std::optional<std::int32_t> none;
    // Indexes must fit 32 signed bits: 2147483648 is one too many, while -2147483648 reads. The
    // byte order mark is a literal of its own because a hex escape would take in the digit after
    // it. The row with a NUL byte gives its length, as a view made from the pointer alone would
    // end at that byte.
    const Case cases[] = {
        {"0\n2\nTrue\n4\n", 0, 2, true, ""},
        {"1\n3\nFalse\n4\n", 1, 3, false, ""},
        {"1\n3\ntrue\n4\n", 1, 3, false, ""},   // only the exact "True" is on
        {"1\n3\nTrue \n4\n", 1, 3, false, ""},  // nor with a space after it
        {"2\r\n5\r\nTrue", 2, 5, true, ""},     // CRLF, no last line end, no line 4
        {"2\r5\rTrue\r4\r", 2, 5, true, ""},    // lone CR
        {"\xEF\xBB\xBF"
         "1\n2\nTrue\n",
         1, 2, true, ""},
        {" 7 \n\t-1\nTrue\n", 7, -1, true, ""},  // blanks around; a negative index reads
        {"+3\n2\nTrue\n", 3, 2, true, ""},
        {"", none, none, std::nullopt, "line 1 is missing"},
        {"\n2\nTrue\n", none, none, std::nullopt, "line 1 is not a whole number"},
        {"x\n2\nTrue\n", none, none, std::nullopt, "line 1 is not a whole number"},
        {"1.5\n2\nTrue\n", none, none, std::nullopt, "line 1 is not a whole number"},
        {"2147483648\n2\nTrue\n", none, none, std::nullopt, "line 1 is not a whole number"},
        {"-2147483648\n2\nTrue\n", INT32_MIN, 2, true, ""},
        {"4", 4, none, std::nullopt, "line 2 is missing"},
        {"4\n\n", 4, none, std::nullopt, "line 2 is not a whole number"},
        {"4\n1 2\nTrue\n", 4, none, std::nullopt, "line 2 is not a whole number"},
        {"4\n1\n", 4, 1, std::nullopt, "line 3 is missing"},
        {std::string_view("4\n1\0\nTrue\n", 11), 4, none, std::nullopt,
         "line 2 is not a whole number"},
    };
    for (const auto& c : cases) {
        const auto read = readReminderSettings(c.text);
        // PrintToString makes line ends and control bytes visible in a failure message.
        EXPECT_EQ(read.textIndex, c.textIndex) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(read.minutesIndex, c.minutesIndex) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(read.enabled, c.enabled) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(read.problem, c.problem) << testing::PrintToString(std::string(c.text));
        // complete() and problem must agree: complete exactly when no problem is reported.
        EXPECT_EQ(read.complete(), std::string_view(c.problem).empty())
            << testing::PrintToString(std::string(c.text));
    }
}

TEST(ReminderSettings, WritesFourLinesThatReadBack) {
    EXPECT_EQ(formatReminderSettings({}), "0\n2\nTrue\n4\n");
    EXPECT_EQ(formatReminderSettings({2, 6, false, {}}), "2\n6\nFalse\n4\n");
    // Indexes are written and read without a check that they are in any list, so a negative one
    // and the largest one must survive.
    const ReminderSettings s{-5, INT32_MAX, true, {}};
    const auto read = readReminderSettings(formatReminderSettings(s));
    // The values are dereferenced below, so an incomplete read has to end the test here.
    ASSERT_TRUE(read.complete());
    EXPECT_EQ(*read.textIndex, s.textIndex);
    EXPECT_EQ(*read.minutesIndex, s.minutesIndex);
    EXPECT_TRUE(*read.enabled);
}

TEST(ReminderSettings, LinesAfterTheFourthEachKeepTheirDefaultWhenTheyDoNotRead) {
    struct Case {
        std::string_view text;
        ReminderTiming extras;
        const char* extrasProblem;
    };
    const ReminderTiming defaults;
    // Starts from the defaults, so a row names only the fields its text changes.
    const auto with = [](auto change) {
        ReminderTiming x;
        change(x);
        return x;
    };
    const Case cases[] = {
        {"0\n2\nTrue\n4\n", defaults, ""},  // a file from before these lines
        {"0\n2\nTrue\n", defaults, ""},
        {"0\n2\nTrue\n4\nTrue\n06:45\nTrue\n23:30\n06:00\n",
         {true, 6 * 60 + 45, true, {23 * 60 + 30, 6 * 60}},
         ""},
        {"0\n2\nTrue\n4\nTrue\n06:45\n", with([](auto& x) {
             x.daily = true;
             x.dailyAt = 6 * 60 + 45;
         }),
         ""},
        {"0\n2\nTrue\n4\ntrue\n06:45\n", with([](auto& x) { x.dailyAt = 6 * 60 + 45; }), ""},
        {"0\n2\nTrue\n4\nTrue\n25:00\nTrue\n", with([](auto& x) {
             x.daily = true;
             x.quietOn = true;
         }),
         "line 6 is not a time HH:MM"},
        {"0\n2\nTrue\n4\nFalse\n7:30\nFalse\n22:00\nx\n", defaults, "line 6 is not a time HH:MM"},
        {"0\n2\nTrue\n4\nFalse\n08:00\nTrue\n\n\n", with([](auto& x) { x.quietOn = true; }),
         "line 8 is not a time HH:MM"},
        // Lines a later version adds are left alone.
        {"0\n2\nTrue\n4\nTrue\n09:00\nFalse\n22:00\n07:00\nMonday\n\xff\n", with([](auto& x) {
             x.daily = true;
             x.dailyAt = 9 * 60;
         }),
         ""},
        // Lines 1 to 3 damaged: the extras are not looked at.
        {"0\nx\nTrue\n4\nTrue\n09:00\n", defaults, ""},
    };
    for (const auto& c : cases) {
        const auto read = readReminderSettings(c.text);
        EXPECT_TRUE(read.extras == c.extras) << testing::PrintToString(std::string(c.text));
        EXPECT_EQ(read.extrasProblem, c.extrasProblem)
            << testing::PrintToString(std::string(c.text));
    }
}

// The defaults are daily off at 08:00 and quiet hours off from 22:00 to 07:00.
TEST(ReminderSettings, TheDefaultsWriteTodaysFourLinesAndAnyOtherChoiceNineThatReadBack) {
    EXPECT_EQ(formatReminderSettings({1, 3, false, ReminderTiming{}}), "1\n3\nFalse\n4\n");
    // One field that differs is enough for the long form, even a time whose switch is off: 08:01
    // with daily off must not be lost.
    const ReminderTiming choices[] = {
        {true, 8 * 60, false, {22 * 60, 7 * 60}},
        {false, 8 * 60 + 1, false, {22 * 60, 7 * 60}},
        {false, 8 * 60, true, {22 * 60, 7 * 60}},
        {false, 8 * 60, false, {0, 7 * 60}},
        {true, 23 * 60 + 59, true, {12 * 60, 13 * 60 + 30}},
    };
    for (const auto& x : choices) {
        const std::string text = formatReminderSettings({2, 5, true, x});
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9) << text;
        // The first four lines keep their form, so the timing is purely an addition after them.
        EXPECT_TRUE(text.starts_with("2\n5\nTrue\n4\n")) << text;
        const auto read = readReminderSettings(text);
        EXPECT_TRUE(read.complete()) << text;
        EXPECT_TRUE(read.extras == x) << text;
        EXPECT_EQ(read.extrasProblem, "") << text;
    }
}

}  // namespace
}  // namespace pm::core
