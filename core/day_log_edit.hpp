#pragma once
// Changing a day that is already logged: one entry deleted or its count changed. The DayLog is
// rewritten whole, line 1 recounted from the entries that remain, and the file keeps the
// creation time it had: the history orders days by that time, so an edited day must not move
// to the top of the list as if it were today.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/culture_formats.hpp"

namespace pm::core {

// The sum of the entries' counts; an entry whose count does not read adds nothing, as when a
// damaged total is recounted. Throws std::overflow_error when the sum does not fit 32 bits.
[[nodiscard]] std::int32_t entriesTotal(const std::vector<std::string>& lines,
                                        const CultureFormats& culture);

// The lines without entry `entry` (0 for the first entry, the DayLog's line 2), the total
// recounted. Throws std::out_of_range for an entry the lines do not have.
[[nodiscard]] std::vector<std::string> withoutEntry(std::vector<std::string> lines,
                                                    std::size_t entry,
                                                    const CultureFormats& culture);
// The lines with the count of entry `entry` replaced by `countText` (its time and anything after
// it kept), the total recounted. Throws as withoutEntry, and std::overflow_error as entriesTotal.
[[nodiscard]] std::vector<std::string> withEntryCount(std::vector<std::string> lines,
                                                      std::size_t entry, std::string_view countText,
                                                      const CultureFormats& culture);

// Replaces the DayLog whole (atomically, as every write) and sets its modification time back
// to the file's creation time before the write, so the day keeps its place in the history.
// Throws std::system_error when the write fails (the old file stays). A time that cannot be set
// back does not undo the write: false then, and the day is listed as the newest.
[[nodiscard]] bool rewriteDayLogInPlace(const std::filesystem::path& path,
                                        const std::vector<std::string>& lines);

}  // namespace pm::core
