#include "platform/desktop/unsupported_services.hpp"

#include <gtest/gtest.h>

#include "platform/headless/capture_log.hpp"

namespace pm::platform::desktop {
namespace {

// A service the desktop lacks says so once, however often the app asks, and never fails the app.
TEST(UnsupportedServices, EachSaysOnceThatItIsMissing) {
    headless::CaptureLog log;
    UnsupportedNotifications notifications(log);
    UnsupportedShareSheet share(log);
    for (int i = 0; i < 3; ++i) {
        notifications.registerChannel({"1", "Reminders", 3, ""});
        notifications.sendRepeating({}, "1");
        notifications.cancelAll();
        share.share({"x.png", "s", "t", "l"});
    }
    EXPECT_EQ(log.lines.size(), 2u);
}

}  // namespace
}  // namespace pm::platform::desktop
