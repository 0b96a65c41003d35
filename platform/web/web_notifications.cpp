#include "platform/web/web_notifications.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace pm::platform::web {
namespace {

EM_JS(void, pm_notify_schedule,
      (const char* title, const char* text, double delay, double interval, const char* tag), {
          Module.pm.notify.schedule(UTF8ToString(title), UTF8ToString(text), delay, interval,
                                    UTF8ToString(tag));
      });
EM_JS(void, pm_notify_cancel_all, (), { Module.pm.notify.cancelAll(); });

}  // namespace

void WebNotifications::registerChannel(const NotificationChannel& channel) {
    channels_[channel.id] = channel;
}

void WebNotifications::sendRepeating(const RepeatingNotification& n, const std::string& channelId) {
    const double delay = std::max(0.0, (n.fireTime - clock_.localNow()).totalSeconds());
    log_.log("reminder \"" + n.title + "\" in " + std::to_string(static_cast<long>(delay)) +
             " s, then every " + std::to_string(static_cast<long>(n.repeatIntervalSeconds)) +
             " s, while the page is open");
    pm_notify_schedule(n.title.c_str(), n.text.c_str(), delay, n.repeatIntervalSeconds,
                       channelId.c_str());
}

void WebNotifications::cancelAll() {
    pm_notify_cancel_all();
}

}  // namespace pm::platform::web
