/*
 * Turns calendar dates and times into one signed count of microseconds since 0001-01-01 and back,
 * so that comparing, subtracting and adding work on plain integers. Two helpers convert between a
 * date and a day number; ticks() and fromTicks() join the time of day to it. Parsed text fills the
 * fields first and goes through isValid() last, while ticks() and toIsoString() take the fields as
 * they stand.
 */
#include "core/local_date_time.hpp"

#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace pm::core {
namespace {

// Days from 0001-01-01 to the given civil date (after the well-known era-based algorithm).
std::int64_t daysFromCivil(int y, int m, int d) {
    // The year is counted from March, which puts the leap day last, where it shifts no other
    // month.
    y -= m <= 2 ? 1 : 0;
    // Division cuts towards zero, so negative years move down by 399 first; that keeps yoe in
    // 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<std::int64_t>(y - era * 400);
    // For 0001-01-01 the shifted year is 0 and doy is 306, which the closing constants turn into
    // day 0.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719162 days lie between 0001-01-01 and 1970-01-01; the algorithm counts from 1970.
    return era * 146097 + doe - 719468 + 719162;
}

void civilFromDays(std::int64_t days, int& y, int& m, int& d) {
    const std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out of doe before dividing, so that a leap year's last day stays in its
    // year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::int64_t LocalDateTime::ticks() const {
    const std::int64_t days = daysFromCivil(year, month, day);
    const std::int64_t secs = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    return days * kMicrosPerDay + secs * 1'000'000 + microsecond;
}

LocalDateTime LocalDateTime::fromTicks(std::int64_t ticks) {
    std::int64_t days = ticks / kMicrosPerDay;
    std::int64_t rest = ticks % kMicrosPerDay;
    // A negative count borrows a day: -1 becomes day -1 with 86'399'999'999 microseconds left,
    // which is 23:59:59.999999.
    if (rest < 0) {
        rest += kMicrosPerDay;
        --days;
    }
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.microsecond = static_cast<int>(rest % 1'000'000);
    const std::int64_t secs = rest / 1'000'000;
    t.second = static_cast<int>(secs % 60);
    t.minute = static_cast<int>((secs / 60) % 60);
    t.hour = static_cast<int>(secs / 3600);
    return t;
}

int LocalDateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    const std::int64_t days = daysFromCivil(year, month, day);
    // The remainder can be as low as -6, hence the 7; the 1 puts Monday at 1. Day 6, a Sunday,
    // gives 0.
    return static_cast<int>((days % 7 + 7 + 1) % 7);
}

bool LocalDateTime::isValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60 && microsecond >= 0 && microsecond < 1'000'000;
}

std::string LocalDateTime::toIsoString() const {
    char buf[40];
    if (microsecond != 0) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%06d", year, month, day, hour,
                      minute, second, microsecond);
    } else {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                      minute, second);
    }
    return buf;
}

LocalDateTime LocalDateTime::parseIso(const std::string& text) {
    LocalDateTime t;
    int consumed = 0;
    const int n = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &t.year, &t.month, &t.day,
                              &t.hour, &t.minute, &t.second, &consumed);
    // %n is not counted in n, and consumed is set only when all six fields have matched.
    if (n != 6) throw std::invalid_argument("not a date and time (yyyy-MM-dd HH:mm:ss): " + text);
    std::string rest = text.substr(static_cast<std::size_t>(consumed));
    if (!rest.empty()) {
        if (rest[0] != '.' || rest.size() > 7 || rest.size() < 2)
            throw std::invalid_argument("bad fraction in date and time: " + text);
        std::string digits = rest.substr(1);
        for (char c : digits)
            if (c < '0' || c > '9') throw std::invalid_argument("bad fraction: " + text);
        // Padding on the right keeps the place value: ".5" becomes 500000. toIsoString pads on the
        // left for the same reason, printing 5 microseconds as .000005.
        digits.resize(6, '0');
        t.microsecond = std::stoi(digits);
    }
    if (!t.isValid()) throw std::invalid_argument("no such date and time: " + text);
    return t;
}

LocalDateTime localDateTimeOfUnixNanos(std::int64_t nanos) {
    std::int64_t secs = nanos / 1'000'000'000;
    std::int64_t rest = nanos % 1'000'000'000;
    // Rounds down before 1970: -1 ns becomes second -1 plus 999'999'999 ns, so the microsecond is
    // not negative.
    if (rest < 0) {
        rest += 1'000'000'000;
        --secs;
    }
    const auto t = static_cast<std::time_t>(secs);
    // The UI thread is the only caller, so the library's shared result is safe to use.
    const std::tm* tm = std::localtime(&t);
    if (!tm) throw std::invalid_argument("a time outside the calendar");
    return {tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour,
            tm->tm_min,         tm->tm_sec,     static_cast<int>(rest / 1000)};
}

}  // namespace pm::core
