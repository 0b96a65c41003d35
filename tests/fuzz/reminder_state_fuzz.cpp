// The pending-reminders state file: any text reads as a schedule or throws std::runtime_error
// (never undefined behaviour on numbers no field can hold); a schedule that reads writes and reads
// back the same, and taking what is due leaves every reminder after the moment it was taken at.
#include <cstdint>

#include "platform/desktop/reminder_schedule.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;
using platform::desktop::ReminderSchedule;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReminderSchedule s;
    try {
        s = ReminderSchedule::fromJson(fuzz::asText(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::string json = s.toJson();
    const ReminderSchedule back = ReminderSchedule::fromJson(json);
    fuzz::require(back.toJson() == json, "a schedule does not survive its file");
    fuzz::require(back.reminders.size() == s.reminders.size(), "reminders lost in the file");

    const auto now = core::LocalDateTime::parseIso("2021-03-05 11:00:00");
    const std::size_t before = s.reminders.size();
    const auto due = s.takeDue(now);
    fuzz::require(due.size() <= before, "more due than there were");
    for (const auto& r : s.reminders)
        fuzz::require(r.notification.fireTime.ticks() > now.ticks(), "a due reminder stayed due");
    return 0;
}
