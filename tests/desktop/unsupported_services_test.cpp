#include "platform/desktop/unsupported_services.hpp"

#include <gtest/gtest.h>

#include "platform/headless/capture_log.hpp"

namespace pm::platform::desktop {
namespace {

// A service the desktop lacks says so once, however often the app asks, and never fails the app
// except where the interface promises a throw (opening a camera that is not there).
TEST(UnsupportedServices, EachSaysOnceThatItIsMissing) {
    headless::CaptureLog log;
    UnsupportedCamera camera(log);
    UnsupportedNotifications notifications(log);
    UnsupportedShareSheet share(log);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(camera.devices().empty());
        EXPECT_THROW((void)camera.open("front"), std::runtime_error);
        notifications.registerChannel({"1", "Reminders", 3, ""});
        notifications.sendRepeating({}, "1");
        notifications.cancelAll();
        share.share({"x.png", "s", "t", "l"});
    }
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace
}  // namespace pm::platform::desktop
