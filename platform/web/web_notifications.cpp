/*
 * Keeps the pending reminders by id and moves each on when the page reports its timer.
 * sendRepeating() stores a reminder and arms it; pm_notify_due leads to timerRanOut(), where
 * core::stepFiring decides whether it is shown and whether it goes on, and one that goes on is
 * armed again under the same id.
 */
#include "platform/web/web_notifications.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace pm::platform::web {
namespace {

WebNotifications* activeNotifications = nullptr;

EM_JS(void, pm_notify_schedule,
      (int id, int year, int month, int day, int hour, int minute, int second),
      { Module.pm.notify.schedule(id, year, month, day, hour, minute, second); });
EM_JS(void, pm_notify_show, (const char* title, const char* text, const char* tag),
      { Module.pm.notify.show(UTF8ToString(title), UTF8ToString(text), UTF8ToString(tag)); });
EM_JS(void, pm_notify_cancel_all, (), { Module.pm.notify.cancelAll(); });

std::string repeatText(const RepeatingNotification& n) {
    std::string text =
        n.dailyAt ? "every day at " + core::formatMinuteOfDay(*n.dailyAt)
                  : "every " + std::to_string(static_cast<long>(n.repeatIntervalSeconds)) + " s";
    if (n.quietHours)
        text += ", quiet " + core::formatMinuteOfDay(n.quietHours->from) + "-" +
                core::formatMinuteOfDay(n.quietHours->to);
    return text;
}

}  // namespace

WebNotifications::WebNotifications(const Clock& clock, DebugLog& log) : clock_(clock), log_(log) {
    activeNotifications = this;
}

WebNotifications::~WebNotifications() {
    if (activeNotifications == this) activeNotifications = nullptr;
}

void WebNotifications::registerChannel(const NotificationChannel& channel) {
    channels_[channel.id] = channel;
}

void WebNotifications::sendRepeating(const RepeatingNotification& n, const std::string& channelId) {
    // Used in the log line only, where a fire time already past reads 0 s; the page gets the date
    // and time themselves.
    const double delay = std::max(0.0, (n.fireTime - clock_.localNow()).totalSeconds());
    log_.log("reminder \"" + n.title + "\" in " + std::to_string(static_cast<long>(delay)) +
             " s, then " + repeatText(n) + ", while the page is open");
    // Ids are not used again, even after cancelAll(), so a late timer of a cancelled reminder
    // cannot hit a newer one.
    const int id = nextId_++;
    const auto& p = pending_[id] = Pending{n, channelId};
    arm(id, p);
}

void WebNotifications::arm(int id, const Pending& p) {
    const auto& t = p.notification.fireTime;
    pm_notify_schedule(id, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void WebNotifications::timerRanOut(int id) {
    const auto it = pending_.find(id);
    if (it == pending_.end()) return;  // cancelled meanwhile
    auto& n = it->second.notification;
    // The timer is the page's word that the firing is due, even when the wall clock was set back
    // since it was set.
    const auto now = std::max(clock_.localNow(), n.fireTime);
    // With a firing at 09:00 and a clock set back to 08:50, now is 09:00 here.
    const auto step = core::stepFiring(n.rule(), n.fireTime, now);
    if (step.show) pm_notify_show(n.title.c_str(), n.text.c_str(), it->second.channel.c_str());
    if (!step.keep) {
        // n refers into this entry, so nothing may use it after the erase.
        pending_.erase(it);
        return;
    }
    n.fireTime = step.next;
    arm(id, it->second);
}

void WebNotifications::cancelAll() {
    pending_.clear();
    pm_notify_cancel_all();
}

}  // namespace pm::platform::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void pm_notify_due(int id) {
    if (pm::platform::web::activeNotifications)
        pm::platform::web::activeNotifications->timerRanOut(id);
}
}
