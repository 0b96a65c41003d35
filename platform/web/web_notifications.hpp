#pragma once
// Reminders in a browser: the Notification API, shown through the service worker's registration
// (so an installed app shows them like a phone's) while the page is open. A page cannot wake
// itself once closed, so a reminder due then is not shown; the log says so when one is set.

#include <map>
#include <string>

#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/notifications.hpp"

namespace pm::platform::web {

class WebNotifications final : public Notifications {
  public:
    WebNotifications(const Clock& clock, DebugLog& log) : clock_(clock), log_(log) {}
    void registerChannel(const NotificationChannel& channel) override;
    void sendRepeating(const RepeatingNotification& n, const std::string& channelId) override;
    void cancelAll() override;

  private:
    const Clock& clock_;
    DebugLog& log_;
    std::map<std::string, NotificationChannel> channels_;
};

}  // namespace pm::platform::web
