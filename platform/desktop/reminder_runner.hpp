#pragma once
// The background reminders mode (pressmark --reminders): no window and no sound; it shows the
// due reminders of every data folder's schedule and sleeps until the next one, and ends once no
// reminder is pending anywhere. One runs per user (a lock beside the schedules); the program
// with its window may run at the same time, and the schedules' own locks see to it that each
// firing shows once. A schedule whose data folder is gone reminds of nothing.

#include <filesystem>
#include <functional>
#include <optional>

#include "core/local_date_time.hpp"
#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop/reminder_schedule.hpp"

namespace pm::platform::desktop {

class ReminderRunner {
  public:
    // Hands one reminder to the notification server; false when it was not taken.
    using Show = std::function<bool(const ScheduledReminder&, const NotificationChannel*)>;
    ReminderRunner(std::filesystem::path stateFolder, const Clock& clock, DebugLog& log, Show show);

    // One look at every schedule: what is due is taken under its file's lock (moved on to its
    // next firing) and shown, one notification per schedule however many firings or reminders
    // fell due. Returns
    // the next firing of them all; none when nothing is pending.
    std::optional<core::LocalDateTime> pass();

    enum class End { NothingPending, AlreadyRunning, Stopped };
    // Passes until nothing is pending. Between passes it sleeps until the next firing, a change
    // of any schedule, or `longestSleepSeconds`; it returns as soon as `stopFd` (when not -1)
    // becomes readable.
    End run(int stopFd, double longestSleepSeconds = 30);

  private:
    std::filesystem::path folder_;
    const Clock& clock_;
    DebugLog& log_;
    Show show_;
};

}  // namespace pm::platform::desktop
