/*
 * Drives a reminder schedule through its two jobs: handing out what is due while moving each
 * reminder on, and surviving a trip through its JSON text. The current time is passed in as a
 * fixed local time, so no test depends on the real clock. Taking due reminders changes the
 * schedule itself, which is why the tests check both the returned list and what is left behind.
 * The last test feeds the reader texts it must refuse.
 */
#include "platform/desktop/reminder_schedule.hpp"

#include <gtest/gtest.h>

namespace pm::platform::desktop {
namespace {

core::LocalDateTime at(const char* iso) {
    return core::LocalDateTime::parseIso(iso);
}

// Fills in the fields that the round-trip test compares. An interval of 0 makes a one-off, which
// leaves the schedule once it has been shown.
ScheduledReminder reminder(const char* next, double everySeconds, const char* text = "Go") {
    ScheduledReminder r;
    r.channel = "1";
    r.notification.title = "Pressmark";
    r.notification.text = text;
    r.notification.fireTime = at(next);
    r.notification.repeatIntervalSeconds = everySeconds;
    r.notification.smallIcon = "icon_0";
    r.notification.autoCancel = true;
    return r;
}

TEST(ReminderSchedule, ADueReminderShowsOnceAndMovesToItsNextFiringAfterNow) {
    struct Case {
        const char* next;
        double every;
        const char* now;
        bool due;
        const char* after;  // "" when the reminder is gone
    };
    // The firing time itself counts as due, one second earlier does not. The next firing must lie
    // strictly after now: with 900 seconds from 11:00 and now at 11:15, both 11:00 and 11:15 are
    // used up by one notification, and 11:30 is next.
    const Case cases[] = {
        {"2021-03-05 11:00:00", 3600, "2021-03-05 10:59:59", false, "2021-03-05 11:00:00"},
        {"2021-03-05 11:00:00", 3600, "2021-03-05 11:00:00", true, "2021-03-05 12:00:00"},
        // Closed for a day and a half: one notification, and the hour grid is kept.
        {"2021-03-05 11:00:00", 3600, "2021-03-06 23:30:00", true, "2021-03-07 00:00:00"},
        {"2021-03-05 11:00:00", 900, "2021-03-05 11:15:00", true, "2021-03-05 11:30:00"},
        {"2021-03-05 11:00:00", 0, "2021-03-05 12:00:00", true, ""},  // a one-off goes
    };
    for (const auto& c : cases) {
        // A fresh schedule for each row, because takeDue moves or removes the reminder it returns.
        ReminderSchedule s;
        s.reminders.push_back(reminder(c.next, c.every));
        const auto due = s.takeDue(at(c.now));
        EXPECT_EQ(due.size(), c.due ? 1u : 0u) << c.next << " at " << c.now;
        if (*c.after) {
            ASSERT_EQ(s.reminders.size(), 1u);
            EXPECT_EQ(s.reminders[0].notification.fireTime.toIsoString(), c.after) << c.now;
            EXPECT_EQ(s.nextFiring(), at(c.after));
        } else {
            EXPECT_TRUE(s.reminders.empty());
            // With no reminders left there is no next firing at all, rather than some default
            // time.
            EXPECT_FALSE(s.nextFiring());
        }
    }
}

TEST(ReminderSchedule, KeepsEverythingThroughItsFile) {
    ReminderSchedule s;
    s.registerChannel({"1", "Default Channel", kImportanceHigh, "Generic notifications"});
    s.registerChannel({"1", "Renamed", kImportanceHigh, ""});  // same id: updated, not added
    s.reminders.push_back(reminder("2021-03-05 11:00:00", 3600, "Drop and give me 20!"));
    // The quote, the backslash and the non-ASCII letter must come back unchanged, so the writer's
    // escaping and the reader's unescaping have to match.
    s.reminders.push_back(reminder("2021-03-05 10:15:00", 900, "Quotes \" and \\ and ü"));
    const auto back = ReminderSchedule::fromJson(s.toJson());
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(back.channels.size(), 1u);
    EXPECT_EQ(back.channels[0].name, "Renamed");
    EXPECT_EQ(back.channels[0].importance, kImportanceHigh);
    ASSERT_EQ(back.reminders.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& a = s.reminders[i].notification;
        const auto& b = back.reminders[i].notification;
        EXPECT_EQ(b.title, a.title);
        EXPECT_EQ(b.text, a.text);
        EXPECT_EQ(b.fireTime, a.fireTime);
        EXPECT_EQ(b.repeatIntervalSeconds, a.repeatIntervalSeconds);
        EXPECT_EQ(b.smallIcon, a.smallIcon);
        EXPECT_EQ(b.autoCancel, a.autoCancel);
        EXPECT_EQ(back.reminders[i].channel, "1");
    }
    // The second reminder is the earlier one, so nextFiring has to look for the smallest time and
    // not take the first in the list.
    EXPECT_EQ(back.nextFiring(), at("2021-03-05 10:15:00"));
}

TEST(ReminderSchedule, ATimeOfDayAndQuietHoursGoThroughTheFileAndAreAbsentWhenNone) {
    ReminderSchedule s;
    s.reminders.push_back(reminder("2021-03-06 07:30:00", 86400));
    // Held as minutes since midnight: 7 * 60 + 30 = 450 goes into the file as "07:30".
    s.reminders[0].notification.dailyAt = 7 * 60 + 30;
    // From 23:00 (1380) to 06:05 (365). The start is larger than the end because the span crosses
    // midnight, and the reader must accept that.
    s.reminders[0].notification.quietHours = core::QuietHours{23 * 60, 6 * 60 + 5};
    // Has neither setting, so reading it back must give empty values and not midnight, which would
    // be a valid 0.
    s.reminders.push_back(reminder("2021-03-05 11:00:00", 3600));
    const std::string text = s.toJson();
    EXPECT_NE(text.find(R"("dailyAt": "07:30")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("23:00")"), std::string::npos) << text;
    const auto back = ReminderSchedule::fromJson(text);
    ASSERT_EQ(back.reminders.size(), 2u);
    EXPECT_EQ(back.reminders[0].notification.dailyAt, 7 * 60 + 30);
    EXPECT_EQ(back.reminders[0].notification.quietHours, (core::QuietHours{23 * 60, 6 * 60 + 5}));
    EXPECT_FALSE(back.reminders[1].notification.dailyAt);
    EXPECT_FALSE(back.reminders[1].notification.quietHours);
}

// A schedule can change with nothing to show, so the flag cannot be worked out from the returned
// list. At 21:00 the next hourly firing would be 22:00, where quiet begins, so it moves to 07:00.
// With the clock set back, the stored firing lies 24.5 hours ahead, more than one interval, and is
// pulled in to now plus an hour: 20:30 gives 21:30.
TEST(ReminderSchedule, TakingDueSaysWhetherTheScheduleChanged) {
    struct Case {
        const char* label;
        const char* now;
        bool due;
        bool changed;
        const char* after;
    };
    // Every hour, quiet 22:00-07:00, next at 21:00.
    const Case cases[] = {
        {"not yet due", "2021-03-05 20:30:00", false, false, "2021-03-05 21:00:00"},
        {"due: on into the quiet hours", "2021-03-05 21:00:00", true, true, "2021-03-06 07:00:00"},
        {"due inside the quiet hours: held, not shown", "2021-03-06 03:00:00", false, true,
         "2021-03-06 07:00:00"},
        {"the clock set back a day", "2021-03-04 20:30:00", false, true, "2021-03-04 21:30:00"},
    };
    for (const auto& c : cases) {
        ReminderSchedule s;
        s.reminders.push_back(reminder("2021-03-05 21:00:00", 3600));
        s.reminders[0].notification.quietHours = core::QuietHours{22 * 60, 7 * 60};
        // Starts as false, so the first row also holds if takeDue writes the flag only on a
        // change.
        bool changed = false;
        const auto due = s.takeDue(at(c.now), &changed);
        EXPECT_EQ(due.size(), c.due ? 1u : 0u) << c.label;
        EXPECT_EQ(changed, c.changed) << c.label;
        EXPECT_EQ(s.nextFiring(), at(c.after)) << c.label;
    }
}

TEST(ReminderSchedule, RefusesFilesItDidNotWrite) {
    // Beyond broken JSON, the rows cover missing keys, wrong types and values out of range, such
    // as month 13 or a negative interval. 4294967297 is 2^32 + 1: cut to 32 bits it would pass as
    // version 1, so the range must be checked before narrowing. Likewise 18446744073709551615
    // would turn into -1. A version of 1.0 is refused although it equals 1, because an integer is
    // required.
    const char* bad[] = {
        "",
        "{",
        "[]",
        R"({"version": 2, "channels": [], "reminders": []})",
        R"({"version": 1, "channels": []})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1"}]})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1", "title": "t",
            "text": "x", "icon": "i", "autoCancel": true, "next": "2021-13-05 11:00:00",
            "everySeconds": 60}]})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1", "title": "t",
            "text": "x", "icon": "i", "autoCancel": true, "next": "2021-03-05 11:00:00",
            "everySeconds": -60}]})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1", "title": "t",
            "text": "x", "icon": "i", "autoCancel": true, "next": "2021-03-05 11:00:00",
            "everySeconds": 1e300}]})",
        R"({"version": 1, "channels": [{"id": 1, "name": "n", "importance": 4}],
            "reminders": []})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1", "title": "t",
            "text": "x", "icon": "i", "autoCancel": true, "next": "2021-03-05 11:00:00",
            "everySeconds": 60, "dailyAt": "24:00"}]})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1", "title": "t",
            "text": "x", "icon": "i", "autoCancel": true, "next": "2021-03-05 11:00:00",
            "everySeconds": 60, "dailyAt": 450}]})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1", "title": "t",
            "text": "x", "icon": "i", "autoCancel": true, "next": "2021-03-05 11:00:00",
            "everySeconds": 60, "quiet": ["22:00"]}]})",
        R"({"version": 1, "channels": [], "reminders": [{"channel": "1", "title": "t",
            "text": "x", "icon": "i", "autoCancel": true, "next": "2021-03-05 11:00:00",
            "everySeconds": 60, "quiet": "22:00-07:00"}]})",
        // Numbers no int holds: converting them was undefined behaviour.
        R"({"version": 1e80, "channels": [], "reminders": []})",
        R"({"version": 1.0, "channels": [], "reminders": []})",
        R"({"version": 4294967297, "channels": [], "reminders": []})",
        R"({"version": 1, "channels": [{"id": "1", "name": "n", "importance": 1e300}],
            "reminders": []})",
        R"({"version": 1, "channels": [{"id": "1", "name": "n", "importance": -9e18}],
            "reminders": []})",
        R"({"version": 1, "channels": [{"id": "1", "name": "n", "importance": 18446744073709551615}],
            "reminders": []})",
    };
    // An exception of an unrelated type fails the test too, so whatever goes wrong while parsing
    // must reach the caller as a std::runtime_error.
    for (const char* text : bad)
        EXPECT_THROW((void)ReminderSchedule::fromJson(text), std::runtime_error) << text;
}

}  // namespace
}  // namespace pm::platform::desktop
