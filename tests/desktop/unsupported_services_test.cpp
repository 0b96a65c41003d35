#include "platform/desktop/unsupported_services.hpp"

#include <gtest/gtest.h>

#include "platform/headless/capture_log.hpp"

namespace pm::platform::desktop {
namespace {

// A service the desktop lacks says so once, however often the app asks, and never fails the app.
TEST(UnsupportedServices, EachSaysOnceThatItIsMissing) {
    headless::CaptureLog log;
    UnsupportedNotifications notifications(log);
    for (int i = 0; i < 3; ++i) {
        notifications.registerChannel({"1", "Reminders", 3, ""});
        notifications.sendRepeating({}, "1");
        notifications.cancelAll();
    }
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace pm::platform::desktop
