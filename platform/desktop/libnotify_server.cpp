/*
 * Hands reminders to the desktop's notification server through libnotify, one per call. The
 * constructor starts libnotify unless another instance already has, then asks the server for its
 * details just to learn whether one answers, and keeps the outcome as a message. show() builds a
 * notification, sends it and releases it. One mutex covers all of these calls, and a count shared
 * by the instances decides when libnotify is shut down.
 */
#include "platform/desktop/libnotify_server.hpp"

#include <libnotify/notify.h>

#include <mutex>

namespace pm::platform::desktop {

namespace {

// libnotify keeps process-wide state (its set-up, the server's answers) without locks of its own:
// every call into it goes through this one lock.
std::mutex calls;
// Instances whose start succeeded, guarded by the lock above.
int userCount = 0;

// A null channel counts as kImportanceDefault; 5 and up is critical.
NotifyUrgency urgencyOf(const NotificationChannel* channel) {
    const int importance = channel ? channel->importance : kImportanceDefault;
    if (importance >= 5) return NOTIFY_URGENCY_CRITICAL;
    if (importance >= kImportanceDefault) return NOTIFY_URGENCY_NORMAL;
    return NOTIFY_URGENCY_LOW;
}

}  // namespace

LibnotifyServer::LibnotifyServer(Identity identity) : identity_(std::move(identity)) {
    std::lock_guard lock(calls);
    ready_ = (userCount > 0 && notify_is_initted()) || notify_init(identity_.appName.c_str());
    if (ready_) ++userCount;
    if (!ready_) {
        problem_ = "libnotify did not start";
        return;
    }
    char* name = nullptr;
    if (!notify_get_server_info(&name, nullptr, nullptr, nullptr))
        problem_ = "no notification server on the session bus";
    g_free(name);
}

LibnotifyServer::~LibnotifyServer() {
    // A failed start was never counted, so it must not lower the count and shut libnotify down
    // under another instance.
    if (!ready_) return;
    std::lock_guard lock(calls);
    if (--userCount == 0) notify_uninit();
}

bool LibnotifyServer::show(const RepeatingNotification& n, const NotificationChannel* channel,
                           std::string& error) {
    if (!ready_) {
        error = problem_;
        return false;
    }
    std::lock_guard lock(calls);
    NotifyNotification* note =
        notify_notification_new(n.title.c_str(), n.text.c_str(), identity_.iconName.c_str());
    notify_notification_set_app_name(note, identity_.appName.c_str());
    notify_notification_set_urgency(note, urgencyOf(channel));
    notify_notification_set_hint(note, "desktop-entry",
                                 g_variant_new_string(identity_.desktopEntry.c_str()));
    // One that does not go away when clicked stays in the server's list.
    if (!n.autoCancel) notify_notification_set_hint(note, "resident", g_variant_new_boolean(TRUE));
    GError* failure = nullptr;
    const bool ok = notify_notification_show(note, &failure);
    if (!ok) {
        error = failure ? failure->message : "no reason given";
        if (failure) g_error_free(failure);
    }
    // The reference from notify_notification_new is ours, so it is released whether or not the
    // server took the reminder.
    g_object_unref(note);
    return ok;
}

}  // namespace pm::platform::desktop
