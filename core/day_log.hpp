#pragma once
// The DayLog: one text file per logged day in the Data folder, named by the bare DayKey.
//
//   line 1     the day's total, in decimal
//   line 2..n  one entry per recording, oldest first: the count text as typed, ";", and the time
//              of day as "hh:mmtt" in the device's culture
//
// A new DayLog holds the single line "0" without a line end; a rewritten one ends every line in a
// line feed. Line 1 is always the sum of the entries' counts. Every write replaces the file whole
// through a temporary file, so a crash mid-write never loses the day's total.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/culture_formats.hpp"
#include "core/file_io.hpp"
#include "core/local_date_time.hpp"

namespace pm::core {

inline constexpr std::int32_t kDailyGoal = 1000;

// The folders under DataRoot (given without a trailing separator), by plain concatenation.
[[nodiscard]] std::string dataFolderPath(std::string_view dataRoot);
[[nodiscard]] std::string picsFolderPath(std::string_view dataRoot);
// The Data folder joined with the DayKey; the Pics folder joined with DayKey + ".png".
[[nodiscard]] std::string dayLogPath(std::string_view dataFolder, std::string_view dayKey);
[[nodiscard]] std::string photoPath(std::string_view picsFolder, std::string_view dayKey);

// Writes a DayLog holding "0", replacing whatever is there.
void createDayLog(const std::string& path);

// A DayLog gains one short line per recording, so a file past this size is not one the app wrote.
// Readers that need the whole file refuse it with std::errc::file_too_large instead of loading it.
inline constexpr std::size_t kMaxDayLogBytes = std::size_t{1} << 20;
// Longer than any total in any culture's digits and separators.
inline constexpr std::size_t kMaxTotalLength = 64;

// Every line of the DayLog; one larger than kMaxDayLogBytes is refused unread.
[[nodiscard]] std::vector<std::string> readDayLogLines(const std::string& path);

// Line 1 parsed as a whole number in the culture's format. Throws FormatError when there is no
// line 1 or it is not a 32-bit whole number.
[[nodiscard]] std::int32_t totalOf(const std::vector<std::string>& lines,
                                   const CultureFormats& culture);
// Reads line 1 only, whatever the size of the file (throws std::runtime_error when it cannot be
// read), and takes its total; a line 1 longer than kMaxTotalLength is a FormatError.
[[nodiscard]] std::int32_t readTotal(const std::string& path, const CultureFormats& culture);

// What the history shows of a day without the entries themselves: line 1 as it stands and the
// number of entry lines (the day's sessions). Reads the file once without splitting it; refused
// above kMaxDayLogBytes like readDayLogLines.
struct DayLogSummary {
    std::optional<std::string> totalText;  // none for a file without lines
    std::size_t entries = 0;
};
[[nodiscard]] DayLogSummary readDayLogSummary(const std::string& path);

// A damaged line 1 is recounted from the entries: the sum of the counts that read as whole
// numbers (entries that do not are left out), capped at the largest total. `counted` receives how
// many entries were summed.
[[nodiscard]] std::int32_t recountedTotal(const std::vector<std::string>& lines,
                                          const CultureFormats& culture,
                                          std::size_t* counted = nullptr);

// The day's total with `count` added, or nothing when it would not fit 32 bits.
[[nodiscard]] std::optional<std::int32_t> addedToTotal(std::int32_t total, std::int32_t count);

// The lines with line 1 replaced by `total` and the entry "countText;timeText" appended. A DayLog
// without any line gets its line 1 first.
[[nodiscard]] std::vector<std::string> withEntry(std::vector<std::string> lines, std::int32_t total,
                                                 std::string_view countText,
                                                 std::string_view timeText);
// Every line followed by a line feed.
[[nodiscard]] std::string joinLines(const std::vector<std::string>& lines);

// Reads the DayLog, sets its total to `total` (the caller has already added the count), appends
// the entry with `moment` as "hh:mmtt" in the culture, and replaces the file. A read failure ends
// it before anything is written.
void recordEntry(const std::string& path, std::int32_t total, std::string_view countText,
                 const LocalDateTime& moment, const CultureFormats& culture);

// Every file of the Data folder, oldest creation time first: the days in the order they were
// logged (the names do not sort by date). The last one is taken to be the current day's.
[[nodiscard]] std::vector<FileRecord> listDayLogs(const std::string& dataFolder);

}  // namespace pm::core
