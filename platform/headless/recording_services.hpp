#pragma once
// Headless notifications and share sheet record what the app asked of them; the camera is the
// synthetic one.

#include <filesystem>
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
    bool reachesClosedApp() const override { return closedAppReached; }

    struct Scheduled {
        RepeatingNotification notification;
        std::string channel;
    };
    std::vector<NotificationChannel> channels;
    std::vector<Scheduled> scheduled;
    int cancelCount = 0;
    int initializeCount = 0;
    bool closedAppReached = true;  // false: as a browser page, which nothing wakes once closed
};

// Records every request; with `showsView` it also hands each to the app's own sheet, as a desktop
// does, and records what that sheet's buttons ask for.
class RecordingShareSheet final : public ShareSheet {
  public:
    void share(const ShareRequest& request) override {
        requests.push_back(request);
        if (showsView) present(request);
    }
    void open(const std::filesystem::path& fileOrFolder) override {
        opened.push_back(fileOrFolder);
    }
    bool copy(const std::string& text) override {
        if (!clipboardWorks) return false;
        clipboard = text;
        return true;
    }

    bool showsView = false;
    bool clipboardWorks = true;
    std::vector<ShareRequest> requests;
    std::vector<std::filesystem::path> opened;
    std::string clipboard;
};

// The headless camera is the synthetic test-pattern camera.
using platform::SyntheticCamera;

}  // namespace pm::platform::headless
