#pragma once
#include <string>

#include "core/local_date_time.hpp"

namespace pm::platform {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 0;
    std::string description;
};

struct RepeatingNotification {
    std::string title;
    std::string text;
    core::LocalDateTime fireTime;
    double repeatIntervalSeconds = 0;
    std::string smallIcon;
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    virtual void sendRepeating(const RepeatingNotification& n, const std::string& channelId) = 0;
    virtual void cancelAll() = 0;
};

}  // namespace pm::platform
