/*
 * Shows the due reminders of a folder of schedule files by alternating between looking and
 * sleeping. Each pass takes what is due out of the files and returns the earliest firing left,
 * which sets how long run() may sleep in poll. A change in the folder or a readable stop
 * descriptor cuts the sleep short, and the next pass reads the files afresh, so no schedule is
 * held between passes.
 */
#include "platform/desktop/reminder_runner.hpp"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "platform/desktop/file_lock.hpp"
#include "platform/desktop/reminder_state.hpp"

namespace pm::platform::desktop {

namespace fs = std::filesystem;

ReminderRunner::ReminderRunner(fs::path stateFolder, const Clock& clock, DebugLog& log, Show show)
    : folder_(std::move(stateFolder)), clock_(clock), log_(log), show_(std::move(show)) {}

std::optional<core::LocalDateTime> ReminderRunner::pass() {
    std::optional<core::LocalDateTime> next;
    for (const auto& path : reminderStateFiles(folder_)) {
        ScheduleFile file(path);
        std::vector<ScheduledReminder> due;
        std::vector<NotificationChannel> channels;
        bool gone = false;
        // The callback only collects into the locals; showing waits until update() has returned,
        // when the moved-on schedule has been written or its write problem noted.
        const auto result = file.update([&](ReminderSchedule& s) {
            std::error_code ec;
            // An empty dataRoot does not count as gone. Returning false leaves the file as it is,
            // and the skip below keeps its firings out of the next wake-up.
            gone = !s.dataRoot.empty() && !fs::is_directory(s.dataRoot, ec);
            if (gone) return false;
            bool changed = false;
            due = s.takeDue(clock_.localNow(), &changed);
            // Quiet hours can move a reminder without making it due, and that change must still be
            // written.
            if (due.empty()) return changed;
            // Several due together (after a gap) give one notification, the latest scheduled.
            due.erase(due.begin(), due.end() - 1);
            const NotificationChannel* c = s.channel(due[0].channel);
            channels.push_back(c ? *c : NotificationChannel{});
            return true;
        });
        if (!result.readProblem.empty())
            log_.log("reminders: " + path.string() + " is damaged, left out (" +
                     result.readProblem + ")");
        if (!result.writeProblem.empty())
            log_.log("reminders: " + path.string() + " cannot be kept: " + result.writeProblem);
        if (gone) continue;
        for (std::size_t i = 0; i < due.size(); ++i)
            if (!show_(due[i], &channels[i]))
                log_.log("reminders: \"" + due[i].notification.text + "\" could not be shown");
        if (const auto n = result.schedule.nextFiring(); n && (!next || *n < *next)) next = n;
    }
    return next;
}

ReminderRunner::End ReminderRunner::run(int stopFd, double longestSleepSeconds) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::optional<FileLock> runner;
    try {
        runner.emplace(folder_ / "reminders-runner.lock");
        if (!runner->lock(FileLock::Wait::No)) return End::AlreadyRunning;
    } catch (const std::exception& e) {
        // Without the lock two runners may both look; the schedules' own locks still hold.
        log_.log(std::string("reminders: ") + e.what());
    }
    // Woken by any change of a schedule: the app turning reminders off ends this at once.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch >= 0)
        ::inotify_add_watch(watch, folder_.c_str(),
                            IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE | IN_CREATE);
    End end = End::NothingPending;
    for (;;) {
        const auto next = pass();
        if (!next) break;
        // With the default longest sleep, a firing 90 s away gives 30 s and one already past gives
        // 0. Rounding up turns 0.4 ms into 1 ms; rounded down, poll would not wait at all.
        const double untilNext = static_cast<double>((*next - clock_.localNow()).micros) / 1e6;
        const double wait = std::clamp(untilNext, 0.0, longestSleepSeconds);
        // poll skips negative descriptors and leaves their revents 0, so a failed watch or a
        // stopFd of -1 needs no branch.
        pollfd fds[2] = {{watch, POLLIN, 0}, {stopFd, POLLIN, 0}};
        const int rc = ::poll(fds, 2, static_cast<int>(std::ceil(wait * 1000)));
        if (rc < 0 && errno != EINTR) break;
        if (fds[1].revents != 0) {
            end = End::Stopped;
            break;
        }
        // Unread events would make the next poll return at once. The non-blocking read fails on an
        // empty queue, which ends the loop.
        if (fds[0].revents != 0) {
            char buffer[4096];
            while (::read(watch, buffer, sizeof buffer) > 0) {
            }
        }
    }
    if (watch >= 0) ::close(watch);
    return end;
}

}  // namespace pm::platform::desktop
