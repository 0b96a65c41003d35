#pragma once
// Reminders in a browser: the Notification API, shown through the service worker's registration
// (so an installed app shows them like a phone's) while the page is open. A page cannot wake
// itself once closed, so a reminder due then is not shown; the log says so when one is set.
//
// The page holds one timer per pending reminder, set for its next firing in local wall time (the
// page turns that into a moment, so a day with a change to or from summer time waits the right
// length). When the timer runs out the reminder is shown unless it is in its quiet hours, and is
// moved on by core::stepFiring, as the other forms move theirs.

#include <map>
#include <string>

#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/notifications.hpp"

namespace pm::platform::web {

class WebNotifications final : public Notifications {
  public:
    WebNotifications(const Clock& clock, DebugLog& log);
    ~WebNotifications() override;
    WebNotifications(const WebNotifications&) = delete;
    WebNotifications& operator=(const WebNotifications&) = delete;

    void registerChannel(const NotificationChannel& channel) override;
    void sendRepeating(const RepeatingNotification& n, const std::string& channelId) override;
    void cancelAll() override;
    bool reachesClosedApp() const override { return false; }

    // The page's timer for reminder `id` ran out.
    void timerRanOut(int id);

  private:
    struct Pending {
        RepeatingNotification notification;
        std::string channel;
    };
    void arm(int id, const Pending& p);

    const Clock& clock_;
    DebugLog& log_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<int, Pending> pending_;
    int nextId_ = 1;
};

}  // namespace pm::platform::web
