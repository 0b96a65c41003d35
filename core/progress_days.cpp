/*
 * Turns day logs into the figures of a progress chart. Each file name becomes a day number, so
 * days can be compared, subtracted and stepped through with plain integer arithmetic.
 * readDailyTotals() gathers the totals in a map ordered by that number, and summarise() works from
 * the map alone, without touching the disk. The window scan and the best streak both rely on the
 * map's ascending order.
 */
#include "core/progress_days.hpp"

#include <algorithm>
#include <exception>

#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"

namespace pm::core {

namespace {

// Does no bounds check: the caller must know that `from + count` lies within the text.
std::optional<int> digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}
}  // namespace

DayNumber dayNumberOf(const LocalDateTime& moment) {
    return static_cast<DayNumber>(moment.date().ticks() / kMicrosPerDay);
}

LocalDateTime dateOfDayNumber(DayNumber day) {
    return LocalDateTime::fromTicks(static_cast<std::int64_t>(day) * kMicrosPerDay);
}

std::optional<DayNumber> dayNumberOfKey(std::string_view key) {
    // The length is tested first, so the indexing here and in digitsAt() stays inside the key.
    if (key.size() != kDayKeyLength || key[2] != '.' || key[5] != '.') return std::nullopt;
    const auto day = digitsAt(key, 0, 2);
    const auto month = digitsAt(key, 3, 2);
    const auto year = digitsAt(key, 6, 4);
    if (!day || !month || !year) return std::nullopt;
    const LocalDateTime date{*year, *month, *day};
    // Digits alone are not enough: "31.02.2024" gets this far and is turned away here, before any
    // conversion to ticks.
    if (!date.isValid()) return std::nullopt;
    return dayNumberOf(date);
}

DailyTotals readDailyTotals(const std::string& dataFolder, const CultureFormats& culture) {
    DailyTotals days;
    for (const auto& file : listDayLogs(dataFolder)) {
        const auto day = dayNumberOfKey(file.name);
        if (!day) {
            days.unreadable.push_back(file.name);
            continue;
        }
        try {
            // The right side of the assignment is evaluated first, so a throwing read leaves no
            // zero entry behind for that day.
            days.totals[*day] = readTotal(file.fullPath.string(), culture);
        } catch (const std::exception&) {
            days.unreadable.push_back(file.name);
        }
    }
    return days;
}

ProgressSummary summarise(const DailyTotals& days, DayNumber today, int windowDays,
                          std::int32_t streakMinimum) {
    ProgressSummary s;
    const int length = std::max(windowDays, 1);
    // Today counts as part of the window: with today = 100 and 7 days, the first day is 94 and
    // today lands at index 6.
    s.firstDay = today - (length - 1);
    s.window.assign(static_cast<std::size_t>(length), std::nullopt);
    for (auto it = days.totals.lower_bound(s.firstDay);
         it != days.totals.end() && it->first <= today; ++it) {
        s.window[static_cast<std::size_t>(it->first - s.firstDay)] = it->second;
        s.windowMax = std::max(s.windowMax, it->second);
    }

    const auto trained = [&](DayNumber day) {
        const auto it = days.totals.find(day);
        return it != days.totals.end() && it->second >= streakMinimum;
    };
    // If days 8 and 9 are trained and today is 10, still untrained, counting starts at 9 and gives
    // 2.
    for (DayNumber day = trained(today) ? today : today - 1; trained(day); --day) ++s.currentStreak;

    int run = 0;
    DayNumber previous = 0;
    for (const auto& [day, total] : days.totals) {
        // Judged before the streak minimum, so a day too low for a streak can still be the best
        // day.
        if (total > 0 && (!s.bestDay || total > s.bestDay->total)) s.bestDay = BestDay{day, total};
        if (total < streakMinimum) {
            run = 0;
            continue;
        }
        // Trained days 10, 11 and 13 give runs of 1, 2 and 1: a missing day restarts the count
        // just as a low total does.
        run = (run > 0 && day == previous + 1) ? run + 1 : 1;
        previous = day;
        s.bestStreak = std::max(s.bestStreak, run);
    }
    return s;
}

}  // namespace pm::core
