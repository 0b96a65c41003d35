#pragma once
// Reminders on a Linux desktop: freedesktop notifications through libnotify, shown by whatever
// notification server the session bus has. The schedule is this service's own: it is kept in a
// state file per data folder (see reminder_state.hpp) so pending reminders survive a restart, and
// a worker thread shows each reminder when it falls due and moves it on to its next firing.
// Firings missed while the program was closed give one notification at the next start, not a
// burst, and so do several reminders falling due together. Every change reads the file afresh under its lock, so the background reminders mode
// (pressmark --reminders) may take due reminders from the same file: each shows once.
//
// Every call to libnotify happens on the worker, so a slow or absent server never stalls the
// UI thread; log lines reach the debug log through the UI queue. Without a server the schedule
// is kept all the same, and one log line says why nothing shows.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop/libnotify_server.hpp"
#include "platform/desktop/reminder_autostart.hpp"
#include "platform/desktop/reminder_schedule.hpp"
#include "platform/desktop/reminder_state.hpp"
#include "platform/notifications.hpp"
#include "platform/ui_queue.hpp"

namespace pm::platform::desktop {

class LibnotifyNotifications final : public Notifications {
  public:
    struct Options {
        std::filesystem::path stateFile;  // defaultStateFile(dataRoot)
        std::string dataRoot;             // recorded in the schedule
        LibnotifyServer::Identity identity;
        // Kept in step with the schedules after every change the user makes; none in runs that
        // must leave the user's session alone (tests, a fixed number of frames).
        std::optional<ReminderAutostart> autostart;
    };
    LibnotifyNotifications(Options options, const Clock& clock, DebugLog& log, UiQueue& queue);
    ~LibnotifyNotifications() override;
    LibnotifyNotifications(const LibnotifyNotifications&) = delete;
    LibnotifyNotifications& operator=(const LibnotifyNotifications&) = delete;

    void initialize() override;
    void registerChannel(const NotificationChannel& channel) override;
    void sendRepeating(const RepeatingNotification& n, const std::string& channelId) override;
    void cancelAll() override;

    // What the server was handed so far, oldest first (for tests and the log).
    struct Shown {
        std::string title;
        std::string text;
        bool accepted = false;  // the server took it
    };
    [[nodiscard]] std::vector<Shown> shown() const;
    // Blocks until the worker has shown everything due (or `seconds` passed); for tests.
    bool waitUntilShown(std::size_t count, double seconds) const;
    // The data folder's schedule under $XDG_STATE_HOME (or ~/.local/state):
    // pressmark/reminders-<16 hex digits naming the folder>.json, one per data folder.
    [[nodiscard]] static std::filesystem::path defaultStateFile(
        const std::filesystem::path& dataRoot);

  private:
    void run();
    // Changes the schedule under the file's lock, from what the file holds now; mutex_ held.
    void update(const std::function<bool(ReminderSchedule&)>& change);
    // Takes what is due into the outbox; mutex_ held.
    void queueDue();
    void log(std::string line);

    Options options_;
    const Clock& clock_;
    DebugLog& log_;
    UiQueue& queue_;
    ScheduleFile file_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    ReminderSchedule schedule_;              // as of the last update
    std::optional<ScheduledReminder> outbox_;  // due, waiting to be shown
    std::vector<Shown> shown_;
    bool stop_ = false;
    bool saveFailed_ = false;
    bool syncAutostart_ = true;  // once at start, then after every change
    std::thread worker_;
};

}  // namespace pm::platform::desktop
