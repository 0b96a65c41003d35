#include "platform/desktop/libnotify_notifications.hpp"

#include <libnotify/notify.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/file_io.hpp"

namespace pm::platform::desktop {

namespace {

// The longest the worker sleeps without looking at the wall clock again: the machine may have
// slept, or its clock may have been set.
constexpr auto kLongestSleep = std::chrono::seconds(30);

// The schedule holds the app's one reminder and its channel: a few hundred bytes. A file of
// thousands of reminders is not one this app wrote.
constexpr std::size_t kMaxStateBytes = 256u << 10;

// 64-bit FNV-1a: a name for a data folder that is the same in every build and on every machine.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

NotifyUrgency urgencyOf(const NotificationChannel* channel) {
    const int importance = channel ? channel->importance : kImportanceDefault;
    if (importance >= 5) return NOTIFY_URGENCY_CRITICAL;
    if (importance >= kImportanceDefault) return NOTIFY_URGENCY_NORMAL;
    return NOTIFY_URGENCY_LOW;
}

}  // namespace

std::filesystem::path LibnotifyNotifications::defaultStateFile(
    const std::filesystem::path& dataRoot) {
    std::filesystem::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "state";
    else
        base = std::filesystem::temp_directory_path();
    // One schedule per data folder: a run on another folder must not replace this one's reminder.
    std::error_code ec;
    std::filesystem::path root = std::filesystem::absolute(dataRoot, ec);
    if (ec) root = dataRoot;
    root = root.lexically_normal();
    if (!root.has_filename() && root.has_parent_path()) root = root.parent_path();  // "a/b/"
    char id[17];
    std::snprintf(id, sizeof id, "%016llx", static_cast<unsigned long long>(fnv1a(root.string())));
    return base / "pressmark" / (std::string("reminders-") + id + ".json");
}

LibnotifyNotifications::LibnotifyNotifications(Options options, const Clock& clock, DebugLog& log,
                                               UiQueue& queue)
    : options_(std::move(options)), clock_(clock), log_(log), queue_(queue) {
    std::error_code ec;
    // A write a kill interrupted left its temporary here; none of ours is under way yet.
    core::removeInterruptedWrites(options_.stateFile.parent_path());
    if (std::filesystem::exists(std::filesystem::symlink_status(options_.stateFile, ec))) {
        try {
            schedule_ =
                ReminderSchedule::fromJson(core::readAllText(options_.stateFile, kMaxStateBytes));
        } catch (const std::exception& e) {
            // The app schedules its reminder again at every start, so an empty schedule heals.
            log_.log("notifications: " + options_.stateFile.string() +
                     " is damaged, starting afresh (" + e.what() + ")");
        }
    }
    // What fell due while the program was closed shows once, first thing.
    queueDue();
}

LibnotifyNotifications::~LibnotifyNotifications() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void LibnotifyNotifications::initialize() {
    std::lock_guard lock(mutex_);
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void LibnotifyNotifications::registerChannel(const NotificationChannel& channel) {
    std::lock_guard lock(mutex_);
    schedule_.registerChannel(channel);
    save();
}

void LibnotifyNotifications::sendRepeating(const RepeatingNotification& n,
                                           const std::string& channelId) {
    {
        std::lock_guard lock(mutex_);
        schedule_.reminders.push_back({channelId, n});
        save();
    }
    changed_.notify_all();
}

void LibnotifyNotifications::cancelAll() {
    {
        std::lock_guard lock(mutex_);
        schedule_.reminders.clear();
        save();
    }
    changed_.notify_all();
}

std::vector<LibnotifyNotifications::Shown> LibnotifyNotifications::shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

bool LibnotifyNotifications::waitUntilShown(std::size_t count, double seconds) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return shown_.size() >= count; });
}

void LibnotifyNotifications::queueDue() {
    auto due = schedule_.takeDue(clock_.localNow());
    if (due.empty()) return;
    save();
    // However many fell due together, the user gets one reminder: the latest one scheduled.
    // Several at once only come of a gap (a closed program, a sleeping machine, a clock set
    // forward), and a burst of the same call to exercise helps no one.
    outbox_ = std::move(due.back());
}

void LibnotifyNotifications::save() {
    try {
        core::createPrivateFolders(options_.stateFile.parent_path());
        core::writeAllTextAtomic(options_.stateFile, schedule_.toJson());
        saveFailed_ = false;
    } catch (const std::exception& e) {
        // Said once per run of failures; the schedule in memory still holds.
        if (!saveFailed_) log(std::string("notifications: cannot keep the schedule: ") + e.what());
        saveFailed_ = true;
    }
}

void LibnotifyNotifications::log(std::string line) {
    queue_.post([&log = log_, line = std::move(line)] { log.log(line); });
}

bool LibnotifyNotifications::show(const ScheduledReminder& r, const NotificationChannel* channel) {
    const auto& n = r.notification;
    NotifyNotification* note =
        notify_notification_new(n.title.c_str(), n.text.c_str(), options_.iconName.c_str());
    notify_notification_set_app_name(note, options_.appName.c_str());
    notify_notification_set_urgency(note, urgencyOf(channel));
    notify_notification_set_hint(note, "desktop-entry", g_variant_new_string("pressmark"));
    // One that does not go away when clicked stays in the server's list.
    if (!n.autoCancel) notify_notification_set_hint(note, "resident", g_variant_new_boolean(TRUE));
    GError* error = nullptr;
    const bool ok = notify_notification_show(note, &error);
    if (!ok) {
        log(std::string("notifications: the reminder could not be shown: ") +
            (error ? error->message : "no reason given"));
        if (error) g_error_free(error);
    }
    g_object_unref(note);
    return ok;
}

void LibnotifyNotifications::run() {
    const bool ready = notify_init(options_.appName.c_str());
    if (!ready) {
        log("notifications: libnotify did not start; reminders are kept but not shown");
    } else {
        char* name = nullptr;
        if (!notify_get_server_info(&name, nullptr, nullptr, nullptr))
            log("notifications: no notification server on the session bus; reminders are kept "
                "and shown once one is there");
        g_free(name);
    }
    std::unique_lock lock(mutex_);
    while (!stop_) {
        queueDue();
        if (outbox_) {
            const ScheduledReminder r = *std::exchange(outbox_, std::nullopt);
            const NotificationChannel* known = schedule_.channel(r.channel);
            const NotificationChannel channel = known ? *known : NotificationChannel{};
            lock.unlock();
            const bool ok = ready && show(r, &channel);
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
    lock.unlock();
    if (ready) notify_uninit();
}

}  // namespace pm::platform::desktop
