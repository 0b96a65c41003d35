/*
 * Converts the reminder settings between their text form and structs. Reading splits the text into
 * lines, takes the first three in strict order and stops at the first bad one, then hands over to
 * readExtras() for the optional timing lines, where a bad line does not stop the rest. Writing
 * puts the fields out in the same positions, since a line's meaning comes only from its number.
 */
#include "core/reminder_settings.hpp"

#include <charconv>
#include <vector>

namespace pm::core {

namespace {

// The views point into `text`, which must outlive them. Empty lines are kept, so later lines keep
// their numbers; a final line break adds no extra empty line, and a last line without one still
// counts.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void readExtras(const std::vector<std::string_view>& lines, ReminderSettingsRead& read) {
    auto& x = read.extras;
    const auto line = [&](std::size_t number) -> std::optional<std::string_view> {
        if (lines.size() < number) return std::nullopt;
        return lines[number - 1];
    };
    const auto flag = [&](std::size_t number, bool& into) {
        // A line that is present always decides the flag, and anything but an exact "True" clears
        // it; only an absent line keeps the default.
        if (const auto l = line(number)) into = *l == "True";
    };
    const auto time = [&](std::size_t number, int& into) {
        const auto l = line(number);
        if (!l) return;
        if (const auto m = parseWrittenMinuteOfDay(*l)) {
            into = *m;
        } else if (read.extrasProblem.empty()) {
            // Kept apart from `problem`, so a bad time here still leaves complete() true. The
            // first bad line is the one named.
            read.extrasProblem = "line " + std::to_string(number) + " is not a time HH:MM";
        }
    };
    flag(5, x.daily);
    time(6, x.dailyAt);
    flag(7, x.quietOn);
    time(8, x.quiet.from);
    time(9, x.quiet.to);
}

}  // namespace

std::optional<std::int32_t> parseSettingsInteger(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: the error code catches "3000000000", which does not fit 32 bits, and
    // the end pointer catches "12x", which parses as 12 and stops early.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

ReminderSettingsRead readReminderSettings(std::string_view text) {
    // A leading byte-order mark is not part of line 1.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const auto lines = splitLines(text);
    ReminderSettingsRead read;
    // Each early return leaves the later fields unset, which tells the caller how much could be
    // restored.
    if (lines.empty()) {
        read.problem = "line 1 is missing";
        return read;
    }
    read.textIndex = parseSettingsInteger(lines[0]);
    if (!read.textIndex) {
        read.problem = "line 1 is not a whole number";
        return read;
    }
    if (lines.size() < 2) {
        read.problem = "line 2 is missing";
        return read;
    }
    read.minutesIndex = parseSettingsInteger(lines[1]);
    if (!read.minutesIndex) {
        read.problem = "line 2 is not a whole number";
        return read;
    }
    if (lines.size() < 3) {
        read.problem = "line 3 is missing";
        return read;
    }
    // Compared without trimming, so "True" followed by a space reads as off.
    read.enabled = lines[2] == "True";
    readExtras(lines, read);
    return read;
}

namespace {
std::string formatExtras(const ReminderTiming& x) {
    // One changed field is enough to write all five lines, as leaving one out would shift those
    // after it.
    if (x == ReminderTiming{}) return "";
    const auto flag = [](bool on) { return std::string(on ? "True" : "False") + "\n"; };
    // Always five characters for a valid minute, the length parseWrittenMinuteOfDay() insists on
    // when reading back.
    const auto time = [](int m) { return formatMinuteOfDay(m) + "\n"; };
    return flag(x.daily) + time(x.dailyAt) + flag(x.quietOn) + time(x.quiet.from) +
           time(x.quiet.to);
}
}  // namespace

std::string formatReminderSettings(const ReminderSettings& settings) {
    return std::to_string(settings.textIndex) + "\n" + std::to_string(settings.minutesIndex) +
           "\n" + (settings.enabled ? "True" : "False") + "\n4\n" + formatExtras(settings.extras);
}

}  // namespace pm::core
