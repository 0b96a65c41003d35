#pragma once
// A local (wall-clock) date and time with microsecond resolution, and the span between two of them.
// The app never needs time zones: every moment it handles is local, as the device shows it.

#include <cmath>
#include <compare>
#include <cstdint>
#include <string>

namespace pm::core {

inline constexpr std::int64_t kMicrosPerMinute = 60'000'000;
inline constexpr std::int64_t kMicrosPerDay = 24 * 60 * kMicrosPerMinute;

// A span of time in whole microseconds; its components are those of a time span on a clock face
// (minutes 0..59 within the hour, seconds 0..59 within the minute), sign carried by every part.
struct TimeSpan {
    std::int64_t micros = 0;

    [[nodiscard]] double totalSeconds() const { return static_cast<double>(micros) / 1e6; }
    [[nodiscard]] std::int64_t hoursComponent() const { return micros / 3'600'000'000; }
    [[nodiscard]] int minutesComponent() const {
        return static_cast<int>((micros / 60'000'000) % 60);
    }
    [[nodiscard]] int secondsComponent() const {
        return static_cast<int>((micros / 1'000'000) % 60);
    }
    // Milliseconds within the second, cut rather than rounded.
    [[nodiscard]] int millisecondsComponent() const {
        return static_cast<int>((micros / 1000) % 1000);
    }
    auto operator<=>(const TimeSpan&) const = default;

    // Seconds of a monotonic clock, to the nearest microsecond.
    [[nodiscard]] static TimeSpan fromSeconds(double seconds) {
        return TimeSpan{static_cast<std::int64_t>(std::llround(seconds * 1e6))};
    }
};

struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    // Microseconds since 0001-01-01 00:00:00 (proleptic Gregorian calendar).
    [[nodiscard]] std::int64_t ticks() const;
    [[nodiscard]] static LocalDateTime fromTicks(std::int64_t ticks);

    // The same date at midnight.
    [[nodiscard]] LocalDateTime date() const { return {year, month, day, 0, 0, 0, 0}; }
    [[nodiscard]] LocalDateTime plusMicros(std::int64_t micros) const {
        return fromTicks(ticks() + micros);
    }
    // 0 = Sunday .. 6 = Saturday.
    [[nodiscard]] int dayOfWeek() const;
    [[nodiscard]] bool isValid() const;

    // "yyyy-MM-dd HH:mm:ss" (plus ".ffffff" when there are microseconds); for logs and tests.
    [[nodiscard]] std::string toIsoString() const;
    // Parses "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss.ffffff"; throws std::invalid_argument.
    [[nodiscard]] static LocalDateTime parseIso(const std::string& text);

    auto operator<=>(const LocalDateTime& other) const { return ticks() <=> other.ticks(); }
    bool operator==(const LocalDateTime& other) const { return ticks() == other.ticks(); }
};

[[nodiscard]] inline TimeSpan operator-(const LocalDateTime& a, const LocalDateTime& b) {
    return TimeSpan{a.ticks() - b.ticks()};
}

[[nodiscard]] int daysInMonth(int year, int month);

// The local wall time of a moment given in nanoseconds since the Unix epoch (a file's time), in
// the process's time zone.
[[nodiscard]] LocalDateTime localDateTimeOfUnixNanos(std::int64_t nanos);

}  // namespace pm::core
