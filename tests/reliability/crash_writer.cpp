// Writes the app's files in an endless loop, through the app's own writers, until it is killed:
// each step appends one entry to a DayLog, then stores the entry's number in the preference
// store, then in a settings file, then in the pending-reminders state; every fifth step also in
// a day photo, a comparison picture, a time-lapse and the sample GIF. A DayLog takes 100 entries;
// the next goes to the next day's.
//   crash_writer DATAROOT
// It resumes from what it finds, first bringing the preference and the settings file up to the
// DayLogs, so after any kill the three stand at most one step apart.
#include <cstdio>
#include <string>

#include "core/day_log.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/common/json_preferences.hpp"
#include "tests/reliability/crash_state.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crash_writer DATAROOT\n");
        return 2;
    }
    using namespace pm;
    const std::filesystem::path root = argv[1];
    const platform::IcuCulture culture("en-US");
    for (const auto& folder : test::foldersOf(root)) core::createPrivateFolders(folder);
    platform::JsonPreferences prefs(root / "prefs.json");

    const test::CrashState found = test::readCrashState(root, culture);
    std::int64_t step = found.entries;
    const auto storeStep = [&](std::int64_t n) {
        prefs.setInt(test::kStepKey, static_cast<int>(n));
        core::writeAllTextAtomic(root / test::kSettingsName, test::settingsText(n));
        test::writeSchedule(root, n);
        if (n % test::kPictureEvery == 0) test::writePictures(root, n);
    };
    if (found.prefsStep != step) prefs.setInt(test::kStepKey, static_cast<int>(step));
    if (found.settingsStep != step)
        core::writeAllTextAtomic(root / test::kSettingsName, test::settingsText(step));
    if (found.scheduleStep != step) test::writeSchedule(root, step);
    const std::int64_t pictured = step - step % test::kPictureEvery;
    if (found.photoStep != pictured || found.comparisonStep != pictured ||
        found.timeLapseStep != pictured || found.sampleGifStep != pictured)
        test::writePictures(root, pictured);
    for (;;) {
        ++step;
        const std::int64_t day = (step - 1) / test::kEntriesPerDay;
        const std::string log = core::dayLogPath((root / "Data").string(), test::dayName(day));
        if ((step - 1) % test::kEntriesPerDay == 0) core::createDayLog(log);
        const std::int32_t total = core::readTotal(log, culture) + test::countOf(step);
        core::recordEntry(log, total, std::to_string(test::countOf(step)), {2021, 3, 5, 19, 5, 0},
                          culture);
        storeStep(step);
    }
}
