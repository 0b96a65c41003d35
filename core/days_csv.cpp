/*
 * Turns day logs into CSV text in two passes: the days are first given day numbers and sorted by
 * them, then each one's lines are written out as rows. Every row of a day repeats the same date
 * and total prefix.
 */
#include "core/days_csv.hpp"

#include <algorithm>
#include <cstdio>

#include "core/day_log.hpp"
#include "core/progress_days.hpp"

namespace pm::core {
namespace {

// Quotes inside are doubled, so a"b becomes "a""b"; text without a comma, quote or line break is
// returned as it is.
std::string field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string isoDate(DayNumber day) {
    const LocalDateTime d = dateOfDayNumber(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

}  // namespace

std::string daysCsv(std::vector<CsvDay> days, const CultureFormats& culture) {
    // Points into days, which must therefore stay unchanged until the rows are written.
    std::vector<std::pair<DayNumber, const CsvDay*>> ordered;
    for (const CsvDay& d : days)
        if (const auto n = dayNumberOfKey(d.dayKey)) ordered.emplace_back(*n, &d);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string csv = "date,total,count,time\n";
    for (const auto& [number, day] : ordered) {
        const auto& lines = day->lines;
        std::int32_t total = 0;
        try {
            total = totalOf(lines, culture);
        } catch (const FormatError&) {
            total = recountedTotal(lines, culture);
        }
        const std::string prefix = isoDate(number) + "," + std::to_string(total) + ",";
        // The prefix already ends in a comma, so this one leaves count and time both empty, as in
        // "2021-03-06,0,,".
        if (lines.size() < 2) csv += prefix + ",\n";
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            const auto semicolon = line.find(';');
            std::string count = line.substr(0, semicolon);
            try {
                count = std::to_string(culture.parseInt(count));
            } catch (const FormatError&) {
                // Kept as it stands: the spreadsheet shows what the log holds.
            }
            const std::string time =
                semicolon == std::string::npos ? "" : line.substr(semicolon + 1);
            // Both fields may still be raw log text, hence the quoting: an unreadable count
            // containing a comma would otherwise shift the columns.
            csv += prefix + field(count) + "," + field(time) + "\n";
        }
    }
    return csv;
}

}  // namespace pm::core
