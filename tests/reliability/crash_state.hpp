#pragma once
// What the crash writer leaves behind, read back and checked: shared by the writer (to resume)
// and the test (to judge each kill).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/culture_formats.hpp"
#include "core/reminder_settings.hpp"

namespace pm::test {

inline constexpr std::int64_t kEntriesPerDay = 100;
inline constexpr const char* kStepKey = "CrashStep";

// Entry n's count: varied, so that a shuffled or torn file cannot sum right by chance.
inline std::int32_t countOf(std::int64_t n) {
    return static_cast<std::int32_t>(n % 7 + 1);
}
// Day d's DayLog name, a DayKey of January 2001 onwards (day 0 is 01.01.2001).
std::string dayName(std::int64_t day);
// The reminder settings file as the app writes it, its text index holding step n.
std::string settingsText(std::int64_t n);
inline const std::string kSettingsName(core::kReminderSettingsFileName);

// The pictures and the pending-reminders state, as the app writes them: a day photo in Pics, a
// comparison picture, a time-lapse (a frame at a time) and the sample GIF (in one call) in the
// gallery, the schedule in the state folder. Each holds the step that wrote it; the pictures are
// written every kPictureEvery steps, in that order.
inline constexpr std::int64_t kPictureEvery = 5;
std::filesystem::path galleryOf(const std::filesystem::path& root);
std::filesystem::path stateFileOf(const std::filesystem::path& root);
std::filesystem::path photoOf(const std::filesystem::path& root);
std::filesystem::path comparisonOf(const std::filesystem::path& root);
std::filesystem::path timeLapseOf(const std::filesystem::path& root);
std::filesystem::path sampleGifOf(const std::filesystem::path& root);
// The folders the writer writes in, for the leftovers check.
std::vector<std::filesystem::path> foldersOf(const std::filesystem::path& root);
// The reminders state of step n; the day photo, the comparison picture, the time-lapse and the
// sample GIF of step n.
void writeSchedule(const std::filesystem::path& root, std::int64_t n);
void writePictures(const std::filesystem::path& root, std::int64_t n);

struct CrashState {
    std::int64_t entries = 0;   // entries over all DayLogs
    std::int64_t prefsStep = -1;  // the step the preference store holds (-1: none)
    std::int64_t settingsStep = -1;
    std::int64_t scheduleStep = -1;
    std::int64_t photoStep = -1;
    std::int64_t comparisonStep = -1;
    std::int64_t timeLapseStep = -1;
    std::int64_t sampleGifStep = -1;
    std::vector<std::string> problems;  // every way the files are not whole
};

// Reads DATAROOT as the writer leaves it and checks every file: each DayLog's line 1 is the sum
// of its entries, the entries run on from one DayLog to the next with the counts the writer
// gives them, and only the last DayLog is short of kEntriesPerDay. Temporary files are ignored.
CrashState readCrashState(const std::filesystem::path& root, const core::CultureFormats& culture);

}  // namespace pm::test
