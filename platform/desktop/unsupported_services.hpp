#pragma once
// Desktop forms of the services this desktop does not offer yet. Each says so once in the log,
// the first time the app asks for it, and otherwise does nothing: no notification is sent.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/debug_log.hpp"
#include "platform/notifications.hpp"

namespace pm::platform::desktop {

// Writes its line to the log the first time it is said.
class OnceNotice {
  public:
    OnceNotice(DebugLog& log, std::string line) : log_(log), line_(std::move(line)) {}
    void say() {
        if (said_) return;
        said_ = true;
        log_.log(line_);
    }

  private:
    DebugLog& log_;
    std::string line_;
    bool said_ = false;
};

class UnsupportedNotifications final : public Notifications {
  public:
    explicit UnsupportedNotifications(DebugLog& log)
        : notice_(log, "notifications: not available on this desktop yet") {}
    void registerChannel(const NotificationChannel&) override { notice_.say(); }
    void sendRepeating(const RepeatingNotification&, const std::string&) override {
        notice_.say();
    }
    void cancelAll() override { notice_.say(); }

  private:
    OnceNotice notice_;
};

}  // namespace pm::platform::desktop
