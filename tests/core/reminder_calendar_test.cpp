#include "core/reminder_calendar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm::core {
namespace {

constexpr std::int64_t kMinute = 60'000'000;
const CalendarText kText{"Pressmark", "Time for your pushups!"};

// The values of one property, in order, from every event of a calendar, long lines unfolded.
std::vector<std::string> valuesOf(const std::string& folded, const std::string& name) {
    std::string calendar;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (folded.compare(i, 3, "\r\n ") == 0) {
            i += 2;
            continue;
        }
        calendar += folded[i];
    }
    std::vector<std::string> out;
    std::size_t at = 0;
    while ((at = calendar.find("\r\n" + name + ":", at)) != std::string::npos) {
        at += 2 + name.size() + 1;
        out.push_back(calendar.substr(at, calendar.find("\r\n", at) - at));
    }
    return out;
}

// The calendar repeats the times the reminder fires at from its third day on, when a firing held
// to the end of the quiet hours has moved the interval's grid there.
TEST(ReminderCalendar, HasOneDailyEventPerSetOfMinutes) {
    struct Case {
        const char* what;
        ReminderRule rule;
        std::vector<std::string> starts, rules;
    };
    const QuietHours night{22 * 60, 7 * 60};
    const QuietHours halfPast{22 * 60 + 30, 7 * 60 + 15};
    const Case cases[] = {
        {"hourly from 10:20",
         {60 * kMinute, std::nullopt, std::nullopt},
         {"20210305T112000"},
         {"FREQ=DAILY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23;"
          "BYMINUTE=20"}},
        {"hourly with quiet nights: the grid moves to the quiet hours' end",
         {60 * kMinute, std::nullopt, night},
         {"20210305T110000"},
         {"FREQ=DAILY;BYHOUR=7,8,9,10,11,12,13,14,15,16,17,18,19,20,21;BYMINUTE=0"}},
        {"every 30 minutes with quiet hours ending at a quarter past",
         {30 * kMinute, std::nullopt, halfPast},
         {"20210305T104500", "20210305T221500"},
         {"FREQ=DAILY;BYHOUR=7,8,9,10,11,12,13,14,15,16,17,18,19,20,21;BYMINUTE=15,45",
          "FREQ=DAILY;BYHOUR=22;BYMINUTE=15"}},
        {"every 8 hours",
         {8 * 60 * kMinute, std::nullopt, std::nullopt},
         {"20210305T182000"},
         {"FREQ=DAILY;BYHOUR=2,10,18;BYMINUTE=20"}},
        {"every day at 07:30, tomorrow as it has passed today",
         {24 * 60 * kMinute, 7 * 60 + 30, std::nullopt},
         {"20210306T073000"},
         {"FREQ=DAILY;BYHOUR=7;BYMINUTE=30"}},
        {"every day at 06:00 inside quiet hours: at their end",
         {24 * 60 * kMinute, 6 * 60, night},
         {"20210306T070000"},
         {"FREQ=DAILY;BYHOUR=7;BYMINUTE=0"}},
    };
    const LocalDateTime now = LocalDateTime::parseIso("2021-03-05 10:20:00");
    for (const auto& c : cases) {
        const auto calendar = reminderCalendar(c.rule, now, kText, "20210305T092000Z");
        ASSERT_TRUE(calendar) << c.what;
        EXPECT_EQ(valuesOf(*calendar, "DTSTART"), c.starts) << c.what;
        EXPECT_EQ(valuesOf(*calendar, "RRULE"), c.rules) << c.what;
        EXPECT_EQ(valuesOf(*calendar, "TRIGGER").size(), c.rules.size()) << c.what;
    }
}

TEST(ReminderCalendar, RefusesFiringsThatDoNotRepeatDaily) {
    const LocalDateTime now = LocalDateTime::parseIso("2021-03-05 10:20:00");
    const ReminderRule rules[] = {
        {0, std::nullopt, std::nullopt},               // once only
        {7 * kMinute, std::nullopt, std::nullopt},     // does not divide a day
        {90 * 1'000'000, std::nullopt, std::nullopt},  // not whole minutes
    };
    for (const auto& rule : rules)
        EXPECT_FALSE(reminderCalendar(rule, now, kText, "20210305T092000Z")) << rule.everyMicros;
}

// What the user wrote goes in as text: the separators escaped, long lines folded between
// characters, every line ended by CRLF.
TEST(ReminderCalendar, WritesTextValuesEscapedAndFolded) {
    const CalendarText text{
        "Pressmark", std::string("Liegestütze; jetzt, bitte\\ ") + std::string(80, 'x') + "ü"};
    const auto calendar =
        reminderCalendar({60 * kMinute, std::nullopt, std::nullopt},
                         LocalDateTime::parseIso("2021-03-05 10:20:00"), text, "20210305T092000Z");
    ASSERT_TRUE(calendar);
    EXPECT_NE(calendar->find("DESCRIPTION:Liegestütze\\; jetzt\\, bitte\\\\ x"), std::string::npos);
    std::size_t start = 0;
    while (start < calendar->size()) {
        const std::size_t end = calendar->find("\r\n", start);
        ASSERT_NE(end, std::string::npos) << "every line ends with CRLF";
        EXPECT_LE(end - start, 75u);
        // A folded line never starts inside a character.
        if (end + 2 < calendar->size()) {
            EXPECT_NE(static_cast<unsigned char>((*calendar)[end + 2]) & 0xC0, 0x80u);
        }
        start = end + 2;
    }
    EXPECT_EQ(calendar->find('\n'), calendar->find("\r\n") + 1);
    EXPECT_EQ(calendar->rfind("END:VCALENDAR\r\n"), calendar->size() - 15);
}

}  // namespace
}  // namespace pm::core
