#pragma once
// A reminder as a calendar file (iCalendar, RFC 5545), for a form whose reminders cannot reach a
// closed app: the device's calendar then reminds at the same times. Every firing interval the app
// offers divides a day, so a reminder's firings repeat from day to day; each set of hours that
// shares the same minutes becomes one daily event ("every day at 7, 8 and 9 o'clock, at :00 and
// :30"), with an alarm at its start. Times are floating local times, as the reminder's are: the
// calendar shows them at the same wall-clock time in any time zone and across summer time.

#include <optional>
#include <string>
#include <string_view>

#include "core/local_date_time.hpp"
#include "core/reminder_rule.hpp"

namespace pm::core {

struct CalendarText {
    std::string summary;  // the event's title
    std::string alarm;    // what its alarm says
};

// The calendar of a reminder set up at `now`; `stampUtc` is when the file is made, in UTC, as
// "yyyymmddThhmmssZ". nullopt for a rule whose firings do not repeat daily: a one-off, or an
// interval that is not whole minutes dividing a day (the settings file can be edited by hand).
[[nodiscard]] std::optional<std::string> reminderCalendar(const ReminderRule& rule,
                                                          const LocalDateTime& now,
                                                          const CalendarText& text,
                                                          std::string_view stampUtc);

}  // namespace pm::core
