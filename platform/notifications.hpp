#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "core/local_date_time.hpp"
#include "core/reminder_rule.hpp"

namespace pm::platform {

// Importance levels of a channel, on the phone's scale (0 none .. 5 max).
inline constexpr int kImportanceDefault = 3;
inline constexpr int kImportanceHigh = 4;

// How much of a notification shows on the lock screen.
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = kImportanceDefault;
    std::string description;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = false;  // with the system's default pattern when on
};

// One notification that first fires at `fireTime` (local wall time) and then every
// `repeatIntervalSeconds` until cancelled; or, with `dailyAt`, every day at that time of day
// (repeatIntervalSeconds is then a day's). None fires in the quiet hours: one that would comes
// at their end. Every service moves a reminder on by core::stepFiring.
struct RepeatingNotification {
    std::string title;
    std::string text;
    core::LocalDateTime fireTime;
    double repeatIntervalSeconds = 0;
    std::optional<int> dailyAt;  // minutes after midnight
    std::optional<core::QuietHours> quietHours;
    std::string smallIcon;
    bool autoCancel = false;  // goes away when the user taps it

    [[nodiscard]] core::ReminderRule rule() const {
        return {static_cast<std::int64_t>(std::llround(repeatIntervalSeconds * 1e6)), dailyAt,
                quietHours};
    }
};

class Notifications {
  public:
    virtual ~Notifications() = default;
    virtual void initialize() {}
    // Registering a channel of an id already registered updates it.
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    virtual void sendRepeating(const RepeatingNotification& n, const std::string& channelId) = 0;
    // Cancels every notification of the app scheduled so far.
    virtual void cancelAll() = 0;
    // Whether a reminder still comes when the app is not running: a browser page cannot be woken
    // once closed, and the app then offers the reminder for the device's calendar instead.
    [[nodiscard]] virtual bool reachesClosedApp() const { return true; }
};

}  // namespace pm::platform
