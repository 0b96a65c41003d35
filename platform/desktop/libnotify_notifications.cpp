#include "platform/desktop/libnotify_notifications.hpp"

#include <chrono>

#include "core/file_io.hpp"

namespace pm::platform::desktop {

namespace {

// The longest the worker sleeps without looking at the wall clock and the file again: the
// machine may have slept, its clock may have been set, or another process changed the schedule.
constexpr auto kLongestSleep = std::chrono::seconds(30);

}  // namespace

LibnotifyNotifications::LibnotifyNotifications(Options options, const Clock& clock, DebugLog& log,
                                               UiQueue& queue)
    : options_(std::move(options)),
      clock_(clock),
      log_(log),
      queue_(queue),
      file_(options_.stateFile) {
    std::lock_guard lock(mutex_);
    // A write a kill interrupted left its temporary here; none of ours is under way yet.
    core::removeInterruptedWrites(options_.stateFile.parent_path());
    // What fell due while the program was closed shows once, first thing.
    queueDue();
}

std::filesystem::path LibnotifyNotifications::defaultStateFile(
    const std::filesystem::path& dataRoot) {
    return reminderStateFile(reminderStateFolder(), dataRoot);
}

void LibnotifyNotifications::queueDue() {
    std::vector<ScheduledReminder> due;
    update([&](ReminderSchedule& s) {
        bool changed = false;
        due = s.takeDue(clock_.localNow(), &changed);
        return changed;
    });
    // However many fell due together, the user gets one reminder: the latest one scheduled.
    // Several at once only come of a gap (a closed program, a sleeping machine, a clock set
    // forward), and a burst of the same call to exercise helps no one.
    if (!due.empty()) outbox_ = std::move(due.back());
}

LibnotifyNotifications::~LibnotifyNotifications() {
    {
        // Setting stop_ under the mutex means the worker cannot miss it between its check and its
        // wait. The lock must be gone before join, because the worker needs the mutex to finish.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void LibnotifyNotifications::update(const std::function<bool(ReminderSchedule&)>& change) {
    auto result = file_.update([&](ReminderSchedule& s) {
        const bool changed = change(s);
        if (changed) s.dataRoot = options_.dataRoot;
        return changed;
    });
    // The app schedules its reminder again at every start, so an empty schedule heals.
    if (!result.readProblem.empty())
        log("notifications: " + options_.stateFile.string() + " is damaged, starting afresh (" +
            result.readProblem + ")");
    if (!result.writeProblem.empty()) {
        // Said once per run of failures; the schedule in memory still holds.
        if (!saveFailed_) log("notifications: cannot keep the schedule: " + result.writeProblem);
        saveFailed_ = true;
    } else {
        saveFailed_ = false;
    }
    schedule_ = std::move(result.schedule);
}

void LibnotifyNotifications::initialize() {
    std::lock_guard lock(mutex_);
    // A repeated call finds the worker running and starts no second one.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void LibnotifyNotifications::registerChannel(const NotificationChannel& channel) {
    std::lock_guard lock(mutex_);
    update([&](ReminderSchedule& s) {
        s.registerChannel(channel);
        return true;
    });
}

void LibnotifyNotifications::sendRepeating(const RepeatingNotification& n,
                                           const std::string& channelId) {
    {
        std::lock_guard lock(mutex_);
        update([&](ReminderSchedule& s) {
            s.reminders.push_back({channelId, n});
            return true;
        });
        syncAutostart_ = true;
    }
    changed_.notify_all();
}

void LibnotifyNotifications::cancelAll() {
    {
        std::lock_guard lock(mutex_);
        update([](ReminderSchedule& s) {
            s.reminders.clear();
            return true;
        });
        syncAutostart_ = true;
    }
    changed_.notify_all();
}

std::vector<LibnotifyNotifications::Shown> LibnotifyNotifications::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

bool LibnotifyNotifications::waitUntilShown(std::size_t count, double seconds) const {
    // The count is of all results since construction, including those the server did not accept.
    // Returns false if time runs out first.
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return shown_.size() >= count; });
}

void LibnotifyNotifications::log(std::string line) {
    // Captures the log and the text but not this object, so a line still queued does not depend on
    // the service being alive; the log has to be.
    queue_.post([&log = log_, line = std::move(line)] { log.log(line); });
}

void LibnotifyNotifications::run() {
    LibnotifyServer server(options_.identity);
    if (!server.problem().empty())
        log("notifications: " + server.problem() +
            "; reminders are kept and shown once it is "
            "there");
    std::unique_lock lock(mutex_);
    while (!stop_) {
        if (std::exchange(syncAutostart_, false) && options_.autostart) {
            // A few small files; the lock keeps the schedule from changing under the scan.
            const auto outcome = options_.autostart->sync(options_.stateFile.parent_path());
            if (outcome.change == ReminderAutostart::Change::Installed)
                log("notifications: reminders now start at login: " +
                    options_.autostart->entry().string());
            if (outcome.change == ReminderAutostart::Change::Removed)
                log("notifications: reminders no longer start at login");
            if (!outcome.problem.empty())
                log("notifications: reminders cannot start at login: " + outcome.problem);
        }
        queueDue();
        if (outbox_) {
            // One at a time, looking at the stop flag after each: quitting is never held up.
            const ScheduledReminder r = *std::exchange(outbox_, std::nullopt);
            const NotificationChannel* known = schedule_.channel(r.channel);
            const NotificationChannel channel = known ? *known : NotificationChannel{};
            lock.unlock();
            std::string error;
            const bool ok = server.show(r.notification, &channel, error);
            if (!ok) log("notifications: the reminder could not be shown: " + error);
            lock.lock();
            shown_.push_back({r.notification.title, r.notification.text, ok});
            changed_.notify_all();
            continue;
        }
        auto wait = std::chrono::duration_cast<std::chrono::steady_clock::duration>(kLongestSleep);
        if (const auto next = schedule_.nextFiring()) {
            const auto micros = (*next - clock_.localNow()).micros;
            wait =
                std::min(wait, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::microseconds(std::max<std::int64_t>(micros, 0))));
        }
        changed_.wait_for(lock, wait);
    }
}

}  // namespace pm::platform::desktop
