#pragma once
// The numbers of the progress chart: every logged day's total by calendar day, the totals of a
// window of days ending today (days without a DayLog are gaps, not zeros), the current and best
// streaks of days with at least one push-up, and the best day.
//
// Days are found by the DayLog's name (its DayKey), not by its creation time: the chart needs
// the calendar day itself, and a gap is a day no file names.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/culture_formats.hpp"
#include "core/local_date_time.hpp"

namespace pm::core {

// Days since 0001-01-01 (proleptic Gregorian); consecutive days differ by one.
using DayNumber = std::int32_t;

[[nodiscard]] DayNumber dayNumberOf(const LocalDateTime& moment);
[[nodiscard]] LocalDateTime dateOfDayNumber(DayNumber day);
// The day a DayKey ("dd.MM.yyyy") names; nothing for a name that is not a real date in it.
[[nodiscard]] std::optional<DayNumber> dayNumberOfKey(std::string_view dayKey);

struct DailyTotals {
    std::map<DayNumber, std::int32_t> totals;
    // Files of the Data folder that are not a readable DayLog named by a DayKey (a damaged
    // line 1, a stray name, a file that cannot be read); they are left out of every figure.
    std::vector<std::string> unreadable;
};

// Reads line 1 of every DayLog in the folder (nothing else of them). A folder that cannot be
// listed throws; a single bad file only joins `unreadable`.
[[nodiscard]] DailyTotals readDailyTotals(const std::string& dataFolder,
                                          const CultureFormats& culture);

struct BestDay {
    DayNumber day = 0;
    std::int32_t total = 0;
};

struct ProgressSummary {
    DayNumber firstDay = 0;  // of the window; the last is today
    // One entry per day of the window, oldest first; no value where no DayLog exists.
    std::vector<std::optional<std::int32_t>> window;
    std::int32_t windowMax = 0;  // largest total in the window (0 when none)
    // Days in a row with a total of at least the streak minimum (one push-up unless the user
    // counts only days that reach the goal), ending today when today has one, else ending
    // yesterday: a day not yet trained does not break the streak before it.
    int currentStreak = 0;
    int bestStreak = 0;  // over every logged day
    // The highest total of any day, the earliest where several share it; none without a push-up.
    std::optional<BestDay> bestDay;
};

// `streakMinimum` (at least 1) is the total a day needs to count in a streak.
[[nodiscard]] ProgressSummary summarise(const DailyTotals& days, DayNumber today, int windowDays,
                                        std::int32_t streakMinimum = 1);

}  // namespace pm::core
