/*
 * Works out when a reminder fires next, using wall-clock values passed in by the caller, so
 * nothing here reads a clock or keeps state. firstFiring() gives the starting time, and
 * stepFiring() is then called with the stored next firing and the current time; its result carries
 * the next firing to store for the following call. Times it newly computes pass through
 * outsideQuiet(), which moves them to the end of a quiet span. The parsing and formatting
 * functions at the end convert between minutes after midnight and text.
 */
#include "core/reminder_rule.hpp"

#include <charconv>

namespace pm::core {

namespace {

// Seconds are dropped, so with quiet hours ending at 07:00, 06:59:59 is still quiet.
int minuteOf(const LocalDateTime& t) {
    return t.hour * 60 + t.minute;
}

LocalDateTime atMinute(const LocalDateTime& day, int minuteOfDay) {
    return day.date().plusMicros(minuteOfDay * kMicrosPerMinute);
}

bool repeats(const ReminderRule& rule) {
    return rule.dailyAt || rule.everyMicros > 0;
}

}  // namespace

// For 22:00-07:00 (1320 to 420), 23:30 is 1410 and passes the first half of the wrapped test,
// 06:59 is 419 and passes the second, and 07:00 itself is outside.
bool isQuiet(const QuietHours& quiet, const LocalDateTime& t) {
    const int m = minuteOf(t);
    if (quiet.from < quiet.to) return m >= quiet.from && m < quiet.to;
    if (quiet.from > quiet.to) return m >= quiet.from || m < quiet.to;
    return false;
}

LocalDateTime outsideQuiet(const std::optional<QuietHours>& quiet, const LocalDateTime& t) {
    if (!quiet || !isQuiet(*quiet, t)) return t;
    // In a span that wraps, the part before midnight ends on the next day.
    const bool endsTomorrow = quiet->from > quiet->to && minuteOf(t) >= quiet->from;
    // With 22:00-07:00, 02:00 moves to 07:00 the same day, while 23:00 needs the extra day, since
    // 07:00 on its own date has already passed.
    const LocalDateTime end = atMinute(t, quiet->to);
    return endsTomorrow ? end.plusMicros(kMicrosPerDay) : end;
}

LocalDateTime nextAtMinute(int minuteOfDay, const LocalDateTime& after) {
    const LocalDateTime today = atMinute(after, minuteOfDay);
    // Strictly later: asked at exactly 07:30 for 07:30, it gives tomorrow, so a daily reminder
    // that has just fired is not due again at once.
    return today > after ? today : today.plusMicros(kMicrosPerDay);
}

LocalDateTime firstFiring(const ReminderRule& rule, const LocalDateTime& now) {
    if (rule.dailyAt) return outsideQuiet(rule.quiet, nextAtMinute(*rule.dailyAt, now));
    if (rule.everyMicros > 0) return outsideQuiet(rule.quiet, now.plusMicros(rule.everyMicros));
    return outsideQuiet(rule.quiet, now);
}

// The order of the cases matters: the quiet check comes before every case that shows something, so
// a due one-off is held rather than dropped.
FiringStep stepFiring(const ReminderRule& rule, const LocalDateTime& next,
                      const LocalDateTime& now) {
    if (next > now) {
        if (!repeats(rule)) return {false, true, next};
        const LocalDateTime fresh = firstFiring(rule, now);
        // A time of day a day with an hour twice (summer time ending) comes back to after it
        // fired lies a whole day beyond `fresh`; only further than that is the clock's doing.
        const LocalDateTime latest = rule.dailyAt ? fresh.plusMicros(kMicrosPerDay) : fresh;
        // For a 60-minute interval with the clock set back three hours, `next` can lie up to four
        // hours ahead; it is replaced by one hour from now.
        return {false, true, next > latest ? fresh : next};
    }
    // The end of a quiet span is itself not quiet, so the held firing is shown once that time is
    // reached. An interval then counts its periods from there.
    if (rule.quiet && isQuiet(*rule.quiet, now))
        return {false, true, outsideQuiet(rule.quiet, now)};
    if (rule.dailyAt)
        return {true, true, outsideQuiet(rule.quiet, nextAtMinute(*rule.dailyAt, now))};
    if (rule.everyMicros <= 0) return {true, false, next};
    // Whole periods only, so the firings stay on their grid however long the gap was.
    const std::int64_t periods = (now.ticks() - next.ticks()) / rule.everyMicros + 1;
    // Due at 10:00, every 30 minutes, seen at 11:10: 70 / 30 is 2, plus 1 makes 3 periods, so the
    // next is 11:30. The added period keeps the result after `now`.
    return {true, true,
            outsideQuiet(rule.quiet,
                         LocalDateTime::fromTicks(next.ticks() + periods * rule.everyMicros))};
}

std::string formatMinuteOfDay(int minuteOfDay) {
    const int h = minuteOfDay / 60;
    const int m = minuteOfDay % 60;
    // Filled with colons, so index 2 already holds the separator and only the digits are written.
    // The input must be a valid minute of the day for the digits to come out right.
    std::string s(5, ':');
    s[0] = static_cast<char>('0' + h / 10);
    s[1] = static_cast<char>('0' + h % 10);
    s[3] = static_cast<char>('0' + m / 10);
    s[4] = static_cast<char>('0' + m % 10);
    return s;
}

std::optional<int> parseMinuteOfDay(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    const auto digitsOnly = [](std::string_view s) {
        if (s.empty()) return false;
        for (const char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    // Ignores conversion errors, so it may be called only once the text is known to be one or two
    // digits.
    const auto number = [](std::string_view s) {
        int v = 0;
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
    };
    std::string_view hours = text;
    std::string_view minutes = "00";
    if (const auto sep = text.find_first_of(":."); sep != std::string_view::npos) {
        hours = text.substr(0, sep);
        minutes = text.substr(sep + 1);
        if (minutes.size() != 2) return std::nullopt;
    } else if (text.size() == 4) {
        hours = text.substr(0, 2);
        minutes = text.substr(2);
    }
    // Without a separator only four characters are split, so "730" arrives here as three
    // characters of hours and is refused.
    if (hours.empty() || hours.size() > 2 || !digitsOnly(hours) || !digitsOnly(minutes))
        return std::nullopt;
    const int h = number(hours);
    const int m = number(minutes);
    if (h > 23 || m > 59) return std::nullopt;
    return h * 60 + m;
}

std::optional<int> parseWrittenMinuteOfDay(std::string_view text) {
    // Measured before any trimming, so the shorter forms "7:30" and "0730" are refused here though
    // parseMinuteOfDay() takes them.
    if (text.size() != 5) return std::nullopt;
    return parseMinuteOfDay(text);
}

}  // namespace pm::core
