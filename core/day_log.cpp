/*
 * Reads and rewrites the text file of one day, a total followed by entries. recordEntry is the
 * path for a new entry: it reads all lines, has withEntry set the total and append the entry, then
 * joins the lines and replaces the file. It does no adding itself, so the caller brings a total
 * that already includes the count. Calls for one path must not overlap, as each rewrites the file
 * from what it read.
 */
#include "core/day_log.hpp"

#include <limits>
#include <stdexcept>

namespace pm::core {

std::string dataFolderPath(std::string_view dataRoot) {
    std::string path(dataRoot);
    path += "/Data";
    return path;
}

std::string picsFolderPath(std::string_view dataRoot) {
    std::string path(dataRoot);
    path += "/Pics";
    return path;
}

std::string dayLogPath(std::string_view dataFolder, std::string_view dayKey) {
    std::string path(dataFolder);
    path += '/';
    path += dayKey;
    return path;
}

std::string photoPath(std::string_view picsFolder, std::string_view dayKey) {
    return dayLogPath(picsFolder, dayKey) + ".png";
}

void createDayLog(const std::string& path) {
    writeAllTextAtomic(path, "0");
}

std::int32_t totalOf(const std::vector<std::string>& lines, const CultureFormats& culture) {
    if (lines.empty()) throw FormatError("the day log has no total line");
    return culture.parseInt(lines.front());
}

std::vector<std::string> readDayLogLines(const std::string& path) {
    return readAllLines(path, kMaxDayLogBytes);
}

std::int32_t readTotal(const std::string& path, const CultureFormats& culture) {
    const auto line = readFirstLine(path, kMaxTotalLength);
    if (!line) throw FormatError("the day log has no total line");
    // A cut line could still parse, as a shorter and wrong number, so it is refused before
    // parseInt.
    if (!line->whole) throw FormatError("line 1 of the day log is longer than any total");
    return culture.parseInt(line->text);
}

DayLogSummary readDayLogSummary(const std::string& path) {
    const std::string text = readAllText(path, kMaxDayLogBytes);
    DayLogSummary summary;
    // Line ends as readAllLines takes them: "\n", "\r\n" or a lone "\r".
    std::size_t lines = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') continue;
        if (lines == 0) summary.totalText = text.substr(start, i - start);
        ++lines;
        // Takes "\r\n" as one line end. Otherwise "40\r\n25;07:05PM\r\n" would count three entries
        // instead of one.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a line end counts too, such as the lone "0" of a new log.
    if (start < text.size()) {
        if (lines == 0) summary.totalText = text.substr(start);
        ++lines;
    }
    summary.entries = lines == 0 ? 0 : lines - 1;
    return summary;
}

std::int32_t recountedTotal(const std::vector<std::string>& lines, const CultureFormats& culture,
                            std::size_t* counted) {
    // Summed in 64 bits, so the sum can pass the 32-bit range before it is capped below.
    std::int64_t sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        try {
            // "25;07:05PM" gives 25. Without a ";" find returns npos and the whole line is parsed.
            // A throw skips the increment, so n counts only what was summed.
            sum += culture.parseInt(line.substr(0, line.find(';')));
            ++n;
        } catch (const FormatError&) {
            // An entry that does not read adds nothing; the others still count.
        }
    }
    if (counted) *counted = n;
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}

std::optional<std::int32_t> addedToTotal(std::int32_t total, std::int32_t count) {
    // Widened before adding: 2147483647 + 1 is then an ordinary value that the check turns into
    // nullopt, not an overflow.
    const std::int64_t sum = std::int64_t{total} + count;
    if (sum > std::numeric_limits<std::int32_t>::max() ||
        sum < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(sum);
}

std::vector<std::string> withEntry(std::vector<std::string> lines, std::int32_t total,
                                   std::string_view countText, std::string_view timeText) {
    // front() needs an element. With one in place, a total of 25 and the texts "25" and "07:05PM"
    // give the lines "25" and "25;07:05PM".
    if (lines.empty()) lines.emplace_back();
    lines.front() = std::to_string(total);
    std::string entry(countText);
    entry += ';';
    entry += timeText;
    lines.push_back(std::move(entry));
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

void recordEntry(const std::string& path, std::int32_t total, std::string_view countText,
                 const LocalDateTime& moment, const CultureFormats& culture) {
    auto lines =
        withEntry(readDayLogLines(path), total, countText, culture.hourMinuteDesignator(moment));
    writeAllTextAtomic(path, joinLines(lines));
}

std::vector<FileRecord> listDayLogs(const std::string& dataFolder) {
    return listFilesByCreationTime(dataFolder);
}

}  // namespace pm::core
