#include "core/reminder_calendar.hpp"

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace pm::core {
namespace {

constexpr std::size_t kMaxLineOctets = 75;

// The minutes of the day a reminder fires at once its firings have settled: a firing held to the
// end of the quiet hours moves the interval's grid there, so the third day is the first whose
// firings every later day repeats.
std::set<int> settledMinutes(const ReminderRule& rule, const LocalDateTime& now) {
    const LocalDateTime dayStart = now.date().plusMicros(2 * kMicrosPerDay);
    const LocalDateTime dayEnd = dayStart.plusMicros(kMicrosPerDay);
    std::set<int> minutes;
    LocalDateTime t = firstFiring(rule, now);
    // A bound the firings of four days stay under at the shortest interval the grid allows.
    for (int i = 0; i < 4 * kMinutesPerDay + 4 && t < dayEnd; ++i) {
        if (t >= dayStart) minutes.insert(t.hour * 60 + t.minute);
        const FiringStep step = stepFiring(rule, t, t);
        if (!(step.next > t)) break;
        t = step.next;
    }
    return minutes;
}

std::string floatingTime(const LocalDateTime& t) {
    char text[64];  // room for any int, so no build can think the text cut short
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d00", t.year % 10000, t.month, t.day,
                  t.hour, t.minute);
    return text;
}

std::string joined(const std::vector<int>& values) {
    std::string out;
    for (const int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// A TEXT value: backslash, semicolon and comma escaped, a line break written as \n.
std::string escapedText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// A content line, folded after 75 octets with CRLF and a space, never inside a UTF-8 character.
void addLine(std::string& out, const std::string& line) {
    std::size_t start = 0;
    std::size_t room = kMaxLineOctets;
    while (line.size() - start > room) {
        std::size_t cut = start + room;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        room = kMaxLineOctets - 1;  // the leading space counts
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
}

}  // namespace

std::optional<std::string> reminderCalendar(const ReminderRule& rule, const LocalDateTime& now,
                                            const CalendarText& text, std::string_view stampUtc) {
    if (!rule.dailyAt) {
        if (rule.everyMicros <= 0 || rule.everyMicros % kMicrosPerMinute != 0 ||
            kMicrosPerDay % rule.everyMicros != 0)
            return std::nullopt;
    }
    const std::set<int> minutes = settledMinutes(rule, now);
    if (minutes.empty()) return std::nullopt;
    // Hours by the minutes they fire at, then one event per set of minutes.
    std::map<int, std::vector<int>> minutesOfHour;
    for (const int m : minutes) minutesOfHour[m / 60].push_back(m % 60);
    std::map<std::vector<int>, std::vector<int>> hoursByMinutes;
    for (const auto& [hour, ms] : minutesOfHour) hoursByMinutes[ms].push_back(hour);
    // In the order of the day, by each event's first hour.
    std::map<int, std::pair<std::vector<int>, std::vector<int>>> events;
    for (const auto& [ms, hours] : hoursByMinutes) events[hours.front()] = {ms, hours};

    std::string out;
    addLine(out, "BEGIN:VCALENDAR");
    addLine(out, "VERSION:2.0");
    addLine(out, "PRODID:-//Pressmark//Reminders//EN");
    addLine(out, "CALSCALE:GREGORIAN");
    int n = 0;
    for (const auto& entry : events) {
        const auto& [ms, hours] = entry.second;
        // The event starts at its first time after now, today or tomorrow.
        std::optional<LocalDateTime> first;
        for (int day = 0; day < 2 && !first; ++day)
            for (const int h : hours)
                for (const int m : ms) {
                    const LocalDateTime t = now.date().plusMicros(
                        day * kMicrosPerDay + (std::int64_t{h} * 60 + m) * kMicrosPerMinute);
                    if (t > now && (!first || t < *first)) first = t;
                }
        addLine(out, "BEGIN:VEVENT");
        // The same names every time, so that a calendar taking a newer file replaces the events.
        addLine(out, "UID:reminder-" + std::to_string(++n) + "@pressmark.invalid");
        addLine(out, "DTSTAMP:" + std::string(stampUtc));
        addLine(out, "DTSTART:" + floatingTime(*first));
        addLine(out, "DURATION:PT5M");
        addLine(out, "RRULE:FREQ=DAILY;BYHOUR=" + joined(hours) + ";BYMINUTE=" + joined(ms));
        addLine(out, "SUMMARY:" + escapedText(text.summary));
        addLine(out, "TRANSP:TRANSPARENT");
        addLine(out, "BEGIN:VALARM");
        addLine(out, "ACTION:DISPLAY");
        addLine(out, "DESCRIPTION:" + escapedText(text.alarm));
        addLine(out, "TRIGGER:PT0M");
        addLine(out, "END:VALARM");
        addLine(out, "END:VEVENT");
    }
    addLine(out, "END:VCALENDAR");
    return out;
}

}  // namespace pm::core
