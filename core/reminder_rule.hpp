#pragma once
// When a reminder fires: every N minutes from when it was set, or every day at a time of day,
// and never inside the quiet hours. Every time here is local wall-clock time, as the device shows
// it, so "every day at 07:30" stays at 07:30 across a change to or from summer time.
//
// A firing missed while nothing ran gives one notification, never one per missed firing; an
// interval keeps its grid of whole periods, a time of day its time. A firing that would fall in
// the quiet hours comes at their end instead.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/local_date_time.hpp"

namespace pm::core {

inline constexpr int kMinutesPerDay = 24 * 60;

// A span of the day, [from, to) in minutes after midnight; it wraps past midnight when `from`
// is later than `to` (22:00-07:00) and holds no time at all when the two are equal.
struct QuietHours {
    int from = 22 * 60;
    int to = 7 * 60;
    bool operator==(const QuietHours&) const = default;
};

struct ReminderRule {
    std::int64_t everyMicros = 0;     // the interval; 0 or less: once only
    std::optional<int> dailyAt;       // every day at this minute of the day, instead
    std::optional<QuietHours> quiet;  // none: any time of day
};

// What the user chose of the above beyond the interval (the settings file's lines 5 to 9).
struct ReminderTiming {
    bool daily = false;
    int dailyAt = 8 * 60;  // minutes after midnight
    bool quietOn = false;
    QuietHours quiet;  // 22:00-07:00
    bool operator==(const ReminderTiming&) const = default;
};

[[nodiscard]] bool isQuiet(const QuietHours& quiet, const LocalDateTime& t);
// `t` itself when it is outside the quiet hours, else the end of the quiet span it falls in.
[[nodiscard]] LocalDateTime outsideQuiet(const std::optional<QuietHours>& quiet,
                                         const LocalDateTime& t);
// The first time strictly after `after` that the wall clock shows `minuteOfDay` (0..1439).
[[nodiscard]] LocalDateTime nextAtMinute(int minuteOfDay, const LocalDateTime& after);

// The first firing of a reminder set up at `now`.
[[nodiscard]] LocalDateTime firstFiring(const ReminderRule& rule, const LocalDateTime& now);

// What to do with a reminder whose next firing is `next`, looked at `now`.
struct FiringStep {
    bool show = false;   // show it now
    bool keep = true;    // false: a one-off reminder that has fired, to be dropped
    LocalDateTime next;  // its next firing from here on
    [[nodiscard]] bool changed(const LocalDateTime& before) const {
        return show || !keep || next != before;
    }
};
// Due (next <= now) and outside the quiet hours: shown once, and on to its first firing after
// now. Due inside the quiet hours: held to their end. Not yet due: left alone, unless the clock
// was set back so far that the firing lies further ahead than a reminder set up now would fire
// (more than a day further for a time of day, which a day with an hour twice must not repeat);
// then it fires as one set up now.
[[nodiscard]] FiringStep stepFiring(const ReminderRule& rule, const LocalDateTime& next,
                                    const LocalDateTime& now);

// "HH:MM", 24-hour.
[[nodiscard]] std::string formatMinuteOfDay(int minuteOfDay);
// A time of day as a person types it: "7", "07", "7:30", "07:30", "7.30" or "0730" (blanks
// around tolerated); nullopt for anything else or a time past 23:59.
[[nodiscard]] std::optional<int> parseMinuteOfDay(std::string_view text);
// A time as files and scripts hold it: five characters, "07:30" (or "07.30", as a hand may edit
// it); nullopt for anything else.
[[nodiscard]] std::optional<int> parseWrittenMinuteOfDay(std::string_view text);

}  // namespace pm::core
