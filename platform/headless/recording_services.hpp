#pragma once
// Headless notifications and share sheet record what the app asked of them; the camera is the
// synthetic one.

#include <string>
#include <vector>

#include "platform/common/synthetic_camera.hpp"
#include "platform/notifications.hpp"
#include "platform/share_sheet.hpp"

namespace pm::platform::headless {

class RecordingNotifications final : public Notifications {
  public:
    void initialize() override { ++initializeCount; }
    // Channels are kept by id, as a phone keeps them across launches.
    void registerChannel(const NotificationChannel& channel) override {
        for (auto& c : channels)
            if (c.id == channel.id) {
                c = channel;
                return;
            }
        channels.push_back(channel);
    }
    void sendRepeating(const RepeatingNotification& n, const std::string& channelId) override {
        scheduled.push_back({n, channelId});
    }
    void cancelAll() override {
        ++cancelCount;
        scheduled.clear();
    }

    struct Scheduled {
        RepeatingNotification notification;
        std::string channel;
    };
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> scheduled;
    int cancelCount = 0;
    int initializeCount = 0;
};

class RecordingShareSheet final : public ShareSheet {
  public:
    void share(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};

// The headless camera is the synthetic test-pattern camera.
using platform::SyntheticCamera;

}  // namespace pm::platform::headless
