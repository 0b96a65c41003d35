// The reminder settings file: any bytes give a read (nothing throws), what a read found was
// found in order, and settings written read back whole and the same.
#include <cstdint>

#include "core/reminder_settings.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::ReminderSettingsRead read = core::readReminderSettings(fuzz::asText(data, size));
    // A field is only set when every field before it is.
    fuzz::require(!read.minutesIndex || read.textIndex, "line 2 read without line 1");
    fuzz::require(!read.enabled || read.minutesIndex, "line 3 read without line 2");
    if (read.complete())
        fuzz::require(read.textIndex && read.minutesIndex && read.enabled,
                      "a complete read lacks a field");
    fuzz::require(read.problem.size() < 400, "the problem quotes too much of the file");

    core::ReminderSettings s;
    if (read.textIndex) s.textIndex = *read.textIndex;
    if (read.minutesIndex) s.minutesIndex = *read.minutesIndex;
    if (read.enabled) s.enabled = *read.enabled;
    const core::ReminderSettingsRead back =
        core::readReminderSettings(core::formatReminderSettings(s));
    fuzz::require(back.complete() && back.textIndex == s.textIndex &&
                      back.minutesIndex == s.minutesIndex && back.enabled == s.enabled,
                  "written settings do not read back");
    return 0;
}
