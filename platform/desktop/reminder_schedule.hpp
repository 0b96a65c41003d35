#pragma once
// The desktop's own record of the reminders it was asked to repeat, kept in a JSON file so that
// pending reminders outlive the program, as a phone's notification service keeps them:
//
//   {"version": 1, "dataRoot": "/home/me/.local/share/pressmark",
//    "channels": [{"id": "1", "name": "...", "importance": 4}],
//    "reminders": [{"channel": "1", "title": "...", "text": "...", "icon": "icon_0",
//                   "autoCancel": true, "next": "2021-03-05 11:00:00", "everySeconds": 3600,
//                   "dailyAt": "07:30", "quiet": ["22:00", "07:00"]}]}
//
// "next" is the next firing in local wall time. "dailyAt" (every day at that time instead of
// every "everySeconds") and "quiet" (the quiet hours) are there only when the reminder has them.
// "dataRoot" names the data folder whose reminder this is (absent in files of earlier versions).
// Reading never trusts the file: anything that is not this shape throws, and the caller starts from
// an empty schedule.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/local_date_time.hpp"
#include "platform/notifications.hpp"

namespace pm::platform::desktop {

struct ScheduledReminder {
    std::string channel;
    RepeatingNotification notification;  // fireTime is the next firing
};

class ReminderSchedule {
  public:
    std::string dataRoot;  // empty: not known
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledReminder> reminders;

    void registerChannel(const NotificationChannel& channel);
    [[nodiscard]] const NotificationChannel* channel(const std::string& id) const;

    // The reminders due at `now`, each once however many firings it missed while nothing ran;
    // a repeating one moves on to its first firing after `now`, a one-off one is dropped. One due
    // in its quiet hours waits for their end, and one the clock was set back from moves nearer
    // (core::stepFiring). `changed`, when given, is set when any of that changed the schedule.
    [[nodiscard]] std::vector<ScheduledReminder> takeDue(const core::LocalDateTime& now,
                                                         bool* changed = nullptr);
    [[nodiscard]] std::optional<core::LocalDateTime> nextFiring() const;

    [[nodiscard]] std::string toJson() const;
    // Throws std::runtime_error for text that is not a schedule.
    [[nodiscard]] static ReminderSchedule fromJson(std::string_view text);
};

}  // namespace pm::platform::desktop
