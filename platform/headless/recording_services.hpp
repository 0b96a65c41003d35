#pragma once
// Headless notifications, share sheet and camera: they record what the app asked of them.

#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/notifications.hpp"
#include "platform/share_sheet.hpp"

namespace pm::platform::headless {

class RecordingNotifications final : public Notifications {
  public:
    void registerChannel(const NotificationChannel& channel) override {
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
};

class RecordingShareSheet final : public ShareSheet {
  public:
    void share(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};

// Cameras that show a test pattern (colour bars with a moving stripe), each of its own size.
class SyntheticCamera final : public Camera {
  public:
    explicit SyntheticCamera(int count = 1) : count_(count) {}
    [[nodiscard]] std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> open(const std::string& name) override;
    [[nodiscard]] bool hasPermission() const override { return permission_; }
    void requestPermission() override { ++permissionRequests; }

    void setCount(int count) { count_ = count; }
    void setPermission(bool granted) { permission_ = granted; }
    int permissionRequests = 0;

  private:
    int count_;
    bool permission_ = true;
};

}  // namespace pm::platform::headless
