#pragma once
// The reminder settings file, "NotificationSettings.txt" in DataRoot: four lines, and five more
// once the user chose any of what they hold.
//
//   line 1  the index of the chosen reminder text, in decimal
//   line 2  the index of the chosen interval, in decimal (kept while a time of day is chosen)
//   line 3  "True" when reminders are on; anything else (even "true") means off
//   line 4  always "4"; never read
//   line 5  "True" when the reminder comes every day at the time of line 6 instead of at the
//           interval of line 2; anything else means the interval
//   line 6  that time of day, "HH:MM" (24-hour)
//   line 7  "True" when quiet hours are on
//   line 8  the start of the quiet hours, "HH:MM"
//   line 9  their end, "HH:MM" (earlier than the start: they end the next day)
//
// Readers take lines 1 to 3 in order and keep what they read before a bad one, so a damaged file
// restores as much of the user's choice as it still holds. Lines 5 to 9 are read once lines 1 to 3
// are, and each stands alone: one missing or unreadable keeps its default, and lines after the
// ninth (a later version's) are left alone. A file of four lines is thus the same choice as
// before those lines existed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/reminder_rule.hpp"

namespace pm::core {

inline constexpr std::string_view kReminderSettingsFileName = "NotificationSettings.txt";
// The file holds nine short lines at most; anything larger is not one the app wrote.
inline constexpr std::size_t kMaxReminderSettingsBytes = 4096;

struct ReminderSettings {
    std::int32_t textIndex = 0;
    std::int32_t minutesIndex = 2;
    bool enabled = true;
    ReminderTiming extras;
};

// What a read found, line by line. A field is set only when its line and every line before it
// were read; `problem` names the first line that could not be, and is empty for a whole file.
struct ReminderSettingsRead {
    std::optional<std::int32_t> textIndex;
    std::optional<std::int32_t> minutesIndex;
    std::optional<bool> enabled;
    std::string problem;
    // Lines 5 to 9 as far as they read, defaults for the rest; `extrasProblem` names the first
    // that is there but does not read (empty when none).
    ReminderTiming extras;
    std::string extrasProblem;

    [[nodiscard]] bool complete() const { return problem.empty(); }
};

// The file's text (line ends "\n", "\r\n" or "\r"). Never throws: any byte sequence gives a read.
[[nodiscard]] ReminderSettingsRead readReminderSettings(std::string_view text);

// The four lines, each ending in a line feed; the nine when the extras are not the defaults.
[[nodiscard]] std::string formatReminderSettings(const ReminderSettings& settings);

// A whole number in decimal as the file holds it: an optional sign and digits, with spaces or
// tabs around it tolerated; nullopt for anything else or a value outside 32 bits.
[[nodiscard]] std::optional<std::int32_t> parseSettingsInteger(std::string_view text);

}  // namespace pm::core
