/*
 * Checks when a reminder fires: first after it is set up, then step by step as the clock moves on,
 * jumps or is set back, and always outside the quiet hours. Times are plain local wall-clock
 * values, so summer time shows up only as observations that skip or repeat an hour. The only state
 * between two steps is the next scheduled time, which the test hands back to stepFiring(). The
 * last test covers times of day as text.
 */
#include "core/reminder_rule.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pm::core {
namespace {

LocalDateTime at(const char* iso) {
    return LocalDateTime::parseIso(iso);
}

// Rules hold their period in microseconds. The 64-bit type matters: a day is 86,400,000,000 of
// them, too many for 32 bits.
constexpr std::int64_t kMinute = 60'000'000;
// Minutes since midnight, the unit of QuietHours and of a rule's time of day: hm(22, 30) is 1350.
constexpr int hm(int h, int m) {
    return h * 60 + m;
}

// The period of 24 hours comes with a fixed minute of the day, so the firing time does not depend
// on when the reminder was set up.
ReminderRule daily(int minute, std::optional<QuietHours> quiet = std::nullopt) {
    return {24 * 60 * kMinute, minute, quiet};
}
// Without a minute of the day the firings count from the moment of setting up, seconds included:
// hourly from 20:59:59 gives 21:59:59.
ReminderRule every(int minutes, std::optional<QuietHours> quiet = std::nullopt) {
    return {minutes * kMinute, std::nullopt, quiet};
}

// The start minute is quiet and the end minute is not, so a firing moved to the end is not held
// again.
TEST(ReminderRule, QuietHoursHoldTheirStartAndNotTheirEnd) {
    struct Case {
        QuietHours quiet;
        const char* time;
        bool quietThen;
        const char* firesAt;  // outsideQuiet
    };
    // A start later than the end runs over midnight: 23:00 is held until 07:00 of the next day,
    // 06:59 until 07:00 of the same day. The lunch range below stays within one day.
    const QuietHours night{hm(22, 0), hm(7, 0)};
    const QuietHours lunch{hm(12, 0), hm(13, 30)};
    const Case cases[] = {
        {night, "2021-03-05 21:59:59", false, "2021-03-05 21:59:59"},
        {night, "2021-03-05 22:00:00", true, "2021-03-06 07:00:00"},
        {night, "2021-03-05 23:59:59", true, "2021-03-06 07:00:00"},
        {night, "2021-03-06 00:00:00", true, "2021-03-06 07:00:00"},
        {night, "2021-03-06 06:59:59", true, "2021-03-06 07:00:00"},
        {night, "2021-03-06 07:00:00", false, "2021-03-06 07:00:00"},
        {night, "2021-12-31 23:00:00", true, "2022-01-01 07:00:00"},  // into the next year
        {night, "2021-02-28 22:30:00", true, "2021-03-01 07:00:00"},
        {lunch, "2021-03-05 11:59:00", false, "2021-03-05 11:59:00"},
        {lunch, "2021-03-05 12:00:00", true, "2021-03-05 13:30:00"},
        {lunch, "2021-03-05 13:29:59", true, "2021-03-05 13:30:00"},
        {lunch, "2021-03-05 13:30:00", false, "2021-03-05 13:30:00"},
        {lunch, "2021-03-05 23:00:00", false, "2021-03-05 23:00:00"},
        {{hm(9, 0), hm(9, 0)}, "2021-03-05 09:00:00", false, "2021-03-05 09:00:00"},  // empty
        {{0, hm(23, 59)}, "2021-03-05 23:58:00", true, "2021-03-05 23:59:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(isQuiet(c.quiet, at(c.time)), c.quietThen);
        // A time outside the range comes back unchanged with its seconds; one inside becomes the
        // end on the full minute.
        EXPECT_EQ(outsideQuiet(c.quiet, at(c.time)), at(c.firesAt));
    }
    EXPECT_EQ(outsideQuiet(std::nullopt, at("2021-03-05 23:00:00")), at("2021-03-05 23:00:00"));
}

// The first firing is strictly later than now. The rule's own time is worked out first and then
// moved out of the quiet hours: every 15 minutes from 11:50 gives 12:05, which quiet hours from
// 12:00 to 13:00 turn into 13:00.
TEST(ReminderRule, AReminderSetUpNowFirstFires) {
    struct Case {
        ReminderRule rule;
        const char* now;
        const char* first;
    };
    const QuietHours night{hm(22, 0), hm(7, 0)};
    const Case cases[] = {
        {daily(hm(7, 30)), "2021-03-05 07:29:59", "2021-03-05 07:30:00"},
        {daily(hm(7, 30)), "2021-03-05 07:30:00", "2021-03-06 07:30:00"},  // not the same second
        {daily(hm(7, 30)), "2021-03-05 18:00:00", "2021-03-06 07:30:00"},
        {daily(0), "2021-03-05 23:59:59", "2021-03-06 00:00:00"},
        {daily(hm(23, 59)), "2021-02-28 23:59:30", "2021-03-01 23:59:00"},
        {daily(hm(23, 0), night), "2021-03-05 10:00:00", "2021-03-06 07:00:00"},
        {every(60), "2021-03-05 10:00:00", "2021-03-05 11:00:00"},
        {every(60, night), "2021-03-05 20:59:59", "2021-03-05 21:59:59"},
        {every(60, night), "2021-03-05 21:00:00", "2021-03-06 07:00:00"},  // 22:00 is quiet
        {every(120, night), "2021-03-06 05:00:00", "2021-03-06 07:00:00"},
        {every(15, QuietHours{hm(12, 0), hm(13, 0)}), "2021-03-05 11:50:00", "2021-03-05 13:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(firstFiring(c.rule, at(c.now)), at(c.first));
    }
}

// The wall clock as a run of observations, each looked at the moment shown; the times the
// reminder fired and where it stands at the end.
struct ClockRun {
    const char* label;
    ReminderRule rule;
    const char* next;  // as scheduled before the first observation
    // Taken in the order written, which may run backwards where the clock is set back.
    std::vector<const char*> clock;
    // The moments of observation, not the scheduled times: a 07:30 reminder first looked at a week
    // later at 09:00 is listed with 09:00.
    std::vector<const char*> shown;
    // nullptr expects the reminder to be dropped.
    const char* nextAtEnd;
};

// However many firings a gap swallowed, one is shown, and the next lies after the moment of
// observation. An interval keeps its grid: due at 11:00 and seen at 15:20, an hourly reminder goes
// on at 16:00, not 16:20.
TEST(ReminderRule, FiresOnceAcrossGapsSummerTimeAndClockJumps) {
    const QuietHours night{hm(22, 0), hm(7, 0)};
    // Two daily rows with a clock set back differ in how far ahead the next firing lies. At 05:00
    // on the 5th, 08:00 on the 6th stays, as the 5th may have had its firing already; 08:00 on the
    // 10th is brought back to the 5th. An interval is brought back sooner: due at 03:00 with the
    // clock back at 02:00, the 15-minute reminder moves to 02:15.
    const ClockRun runs[] = {
        {"daily, on time then the next day",
         daily(hm(7, 30)),
         "2021-03-05 07:30:00",
         {"2021-03-05 07:29:00", "2021-03-05 07:30:00", "2021-03-05 07:31:00",
          "2021-03-06 07:30:00"},
         {"2021-03-05 07:30:00", "2021-03-06 07:30:00"},
         "2021-03-07 07:30:00"},
        {"daily, a week switched off gives one",
         daily(hm(7, 30)),
         "2021-03-05 07:30:00",
         {"2021-03-12 09:00:00", "2021-03-12 09:01:00"},
         {"2021-03-12 09:00:00"},
         "2021-03-13 07:30:00"},
        {"daily at a time summer time skips: fires once when the clock has passed it",
         daily(hm(2, 30)),
         "2021-03-28 02:30:00",
         {"2021-03-28 01:59:00", "2021-03-28 03:00:00", "2021-03-28 03:30:00"},
         {"2021-03-28 03:00:00"},
         "2021-03-29 02:30:00"},
        {"daily at a time the end of summer time shows twice: fires the first time only",
         daily(hm(2, 30)),
         "2021-10-31 02:30:00",
         {"2021-10-31 02:30:00", "2021-10-31 02:59:00", "2021-10-31 02:00:00",
          "2021-10-31 02:30:00", "2021-10-31 02:45:00"},
         {"2021-10-31 02:30:00"},
         "2021-11-01 02:30:00"},
        {"daily, the clock set back hours after firing does not fire again that day",
         daily(hm(8, 0)),
         "2021-03-06 08:00:00",
         {"2021-03-05 05:00:00", "2021-03-05 08:00:00"},
         {},
         "2021-03-06 08:00:00"},
        {"daily, the clock set back days: fires at the next 08:00 of the new date",
         daily(hm(8, 0)),
         "2021-03-10 08:00:00",
         {"2021-03-05 05:00:00", "2021-03-05 08:00:00"},
         {"2021-03-05 08:00:00"},
         "2021-03-06 08:00:00"},
        {"interval, a gap keeps the grid",
         every(60),
         "2021-03-05 11:00:00",
         {"2021-03-05 15:20:00", "2021-03-05 15:59:00", "2021-03-05 16:00:00"},
         {"2021-03-05 15:20:00", "2021-03-05 16:00:00"},
         "2021-03-05 17:00:00"},
        {"interval, the hour shown twice goes on every 15 minutes",
         every(15),
         "2021-10-31 02:45:00",
         {"2021-10-31 02:45:00", "2021-10-31 02:00:00", "2021-10-31 02:15:00"},
         {"2021-10-31 02:45:00", "2021-10-31 02:15:00"},
         "2021-10-31 02:30:00"},
        {"interval into quiet hours waits for their end, then keeps its period from there",
         every(120, night),
         "2021-03-05 20:00:00",
         {"2021-03-05 20:00:00", "2021-03-05 23:00:00", "2021-03-06 07:00:00"},
         {"2021-03-05 20:00:00", "2021-03-06 07:00:00"},
         "2021-03-06 09:00:00"},
        {"a firing missed before the quiet hours is not shown inside them",
         every(60, night),
         "2021-03-05 21:00:00",
         {"2021-03-06 05:30:00", "2021-03-06 06:59:00", "2021-03-06 07:00:00"},
         {"2021-03-06 07:00:00"},
         "2021-03-06 08:00:00"},
        {"daily inside quiet hours comes at their end",
         daily(hm(23, 0), night),
         "2021-03-06 07:00:00",
         {"2021-03-06 07:00:00", "2021-03-06 23:00:00"},
         {"2021-03-06 07:00:00"},
         "2021-03-07 07:00:00"},
        {"quiet hours within the day",
         every(30, QuietHours{hm(12, 0), hm(13, 0)}),
         "2021-03-05 11:45:00",
         {"2021-03-05 11:45:00", "2021-03-05 12:15:00", "2021-03-05 13:00:00"},
         {"2021-03-05 11:45:00", "2021-03-05 13:00:00"},
         "2021-03-05 13:30:00"},
        {"a one-off fires once and is dropped",
         ReminderRule{},
         "2021-03-05 11:00:00",
         {"2021-03-05 10:00:00", "2021-03-05 12:00:00"},
         {"2021-03-05 12:00:00"},
         nullptr},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.label);
        LocalDateTime next = at(r.next);
        std::vector<LocalDateTime> shown;
        bool kept = true;
        for (const char* t : r.clock) {
            // Each step starts from the next time the step before it returned, so one wrong step
            // also shows in the rows after it.
            const auto step = stepFiring(r.rule, next, at(t));
            if (step.show) shown.push_back(at(t));
            next = step.next;
            kept = step.keep;
            // A dropped reminder has no next firing, so it is not stepped again.
            if (!kept) break;
        }
        std::vector<LocalDateTime> expected;
        for (const char* t : r.shown) expected.push_back(at(t));
        // Comparing whole lists catches a firing too many as well as a missing one.
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(kept, r.nextAtEnd != nullptr);
        // at() needs a text, so a dropped reminder's next time is not compared.
        if (r.nextAtEnd) {
            EXPECT_EQ(next, at(r.nextAtEnd));
        }
    }
}

// An hour of one or two digits may stand alone or be followed by a colon or dot and two digits of
// minutes. Without a separator four digits are needed: 0730 reads, 730 does not. Blanks around are
// dropped, but signs, seconds and other trailing text are refused.
TEST(ReminderRule, TimesOfDayAsTypedAndAsWritten) {
    struct Case {
        std::string_view text;
        // Empty when the text is refused, which differs from 0, midnight.
        std::optional<int> minute;
    };
    const Case cases[] = {
        {"07:30", hm(7, 30)},
        {"7:30", hm(7, 30)},
        {"7.30", hm(7, 30)},
        {"0730", hm(7, 30)},
        {" 7 ", hm(7, 0)},
        {"23:59", hm(23, 59)},
        {"00:00", 0},
        {"0", 0},
        {"24:00", {}},
        {"7:60", {}},
        {"7:3", {}},
        {"730", {}},
        {"", {}},
        {":30", {}},
        {"-1:00", {}},
        {"7:30pm", {}},
        {"123:00", {}},
        {"07:30:00", {}},
        {"+7", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseMinuteOfDay(c.text), c.minute) << c.text;
    for (const int m : {0, hm(7, 5), hm(12, 0), hm(23, 59)})
        EXPECT_EQ(parseMinuteOfDay(formatMinuteOfDay(m)), m);
    // Writing pads the hour to two digits, though reading accepts one.
    EXPECT_EQ(formatMinuteOfDay(hm(7, 5)), "07:05");
}

}  // namespace
}  // namespace pm::core
