/*
 * Rebuilds from the files alone how far the writer got, and collects each mismatch as a problem
 * text instead of stopping the caller. The expected contents are not stored anywhere: they follow
 * from the entry number through countOf, dayName and settingsText, so writer and checker must keep
 * using the same functions. Day logs are read first, then the preference, then the settings file,
 * each yielding its own step for the caller to compare.
 */
#include "tests/reliability/crash_state.hpp"

#include <cstdio>

#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "platform/common/json_preferences.hpp"

namespace pm::test {

std::string dayName(std::int64_t day) {
    // Any calendar will do for names: 28 days a month, 12 months a year.
    char text[16];
    // Day 30 gives 03.02.2001 and day 336 gives 01.01.2002, so names do not repeat as days go on.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", static_cast<int>(day % 28 + 1),
                  static_cast<int>(day / 28 % 12 + 1), static_cast<int>(2001 + day / (28 * 12)));
    return text;
}

std::string settingsText(std::int64_t n) {
    // Only the index varies, so the whole text can be rebuilt from n and compared.
    return core::formatReminderSettings({static_cast<std::int32_t>(n), 2, true});
}

CrashState readCrashState(const std::filesystem::path& root, const core::CultureFormats& culture) {
    CrashState s;
    const auto fail = [&](const std::string& what) { s.problems.push_back(what); };
    // Days are walked in order until the first name that does not exist.
    for (std::int64_t day = 0;; ++day) {
        const auto log = root / "Data" / dayName(day);
        if (!std::filesystem::exists(log)) break;
        // Before day 2 is read, the earlier logs must have given exactly 200 entries.
        if (s.entries != day * kEntriesPerDay) {
            fail(dayName(day) + " follows a day that is not full");
            break;
        }
        const auto lines = core::readAllLines(log);
        if (lines.empty()) {
            fail(dayName(day) + " is empty");
            break;
        }
        std::int64_t sum = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::int64_t n = s.entries + static_cast<std::int64_t>(i);
            const std::string expected = std::to_string(countOf(n)) + ";07:05PM";
            if (lines[i] != expected)
                fail(dayName(day) + " line " + std::to_string(i + 1) + " is '" + lines[i] +
                     "', not '" + expected + "'");
            sum += countOf(n);
        }
        try {
            if (culture.parseInt(lines[0]) != sum)
                fail(dayName(day) + " has the total " + lines[0] + " for entries summing to " +
                     std::to_string(sum));
        } catch (const std::exception& e) {
            // A total that does not parse becomes a problem like the others.
            fail(dayName(day) + ": " + e.what());
        }
        s.entries += static_cast<std::int64_t>(lines.size()) - 1;
        if (static_cast<std::int64_t>(lines.size()) - 1 > kEntriesPerDay)
            fail(dayName(day) + " holds more than a day's entries");
    }
    if (std::filesystem::exists(root / "prefs.json")) {
        const platform::JsonPreferences prefs(root / "prefs.json");
        if (prefs.recovery()) fail("prefs.json needed recovery");
        if (prefs.hasKey(kStepKey)) s.prefsStep = prefs.getInt(kStepKey);
    }
    if (std::filesystem::exists(root / kSettingsName)) {
        const std::string text = core::readAllText(root / kSettingsName);
        const core::ReminderSettingsRead read = core::readReminderSettings(text);
        // The index is read only once the settings are known to be complete.
        if (!read.complete() || text != settingsText(*read.textIndex))
            fail("the settings file is torn: " + read.problem + " in '" + text + "'");
        else
            s.settingsStep = *read.textIndex;
    }
    return s;
}

}  // namespace pm::test
