#pragma once
// The reminder settings file, "NotificationSettings.txt" in DataRoot: four lines.
//
//   line 1  the index of the chosen reminder text, in decimal
//   line 2  the index of the chosen interval, in decimal
//   line 3  "True" when reminders are on; anything else (even "true") means off
//   line 4  always "4"; never read
//
// Readers take the lines in order and keep what they read before a bad one, so a damaged file
// restores as much of the user's choice as it still holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pm::core {

inline constexpr std::string_view kReminderSettingsFileName = "NotificationSettings.txt";
// The file holds four short lines; anything larger is not one the app wrote.
inline constexpr std::size_t kMaxReminderSettingsBytes = 4096;

struct ReminderSettings {
    std::int32_t textIndex = 0;
    std::int32_t minutesIndex = 2;
    bool enabled = true;
};

// What a read found, line by line. A field is set only when its line and every line before it
// were read; `problem` names the first line that could not be, and is empty for a whole file.
struct ReminderSettingsRead {
    std::optional<std::int32_t> textIndex;
    std::optional<std::int32_t> minutesIndex;
    std::optional<bool> enabled;
    std::string problem;

    [[nodiscard]] bool complete() const { return problem.empty(); }
};

// The file's text (line ends "\n", "\r\n" or "\r"). Never throws: any byte sequence gives a read.
[[nodiscard]] ReminderSettingsRead readReminderSettings(std::string_view text);

// The four lines, each ending in a line feed.
[[nodiscard]] std::string formatReminderSettings(const ReminderSettings& settings);

// A whole number in decimal as the file holds it: an optional sign and digits, with spaces or
// tabs around it tolerated; nullopt for anything else or a value outside 32 bits.
[[nodiscard]] std::optional<std::int32_t> parseSettingsInteger(std::string_view text);

}  // namespace pm::core
