#pragma once
// The session's notification server through libnotify, for one reminder at a time. libnotify is
// set up once per process however many of these exist, let go when the last one goes, and called
// by one thread at a time.

#include <string>

#include "platform/notifications.hpp"

namespace pm::platform::desktop {

class LibnotifyServer {
  public:
    struct Identity {
        std::string appName = "Pressmark";
        std::string iconName = "org.pressmark.Pressmark";      // the app's icon in the icon theme
        std::string desktopEntry = "org.pressmark.Pressmark";  // the launcher, without ".desktop"
    };
    explicit LibnotifyServer(Identity identity);
    ~LibnotifyServer();
    LibnotifyServer(const LibnotifyServer&) = delete;
    LibnotifyServer& operator=(const LibnotifyServer&) = delete;

    // Why nothing may show (libnotify did not start, no server on the bus yet), or empty. Without
    // a server every show() still tries: one may have come since.
    [[nodiscard]] const std::string& problem() const { return problem_; }
    // Hands the reminder to the server; false with the reason in `error` when it is not taken.
    bool show(const RepeatingNotification& n, const NotificationChannel* channel,
              std::string& error);

  private:
    Identity identity_;
    bool ready_ = false;
    std::string problem_;
};

}  // namespace pm::platform::desktop
