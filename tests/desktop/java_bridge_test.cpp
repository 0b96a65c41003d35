#include "platform/desktop/desktop_java_bridge.hpp"

#include <gtest/gtest.h>

#include "platform/headless/capture_log.hpp"
#include "platform/headless/manual_clock.hpp"

namespace pm::platform::desktop {
namespace {

// The bridge comes last because members are initialised in order and it is built from the three
// above it.
struct BridgeTest : ::testing::Test {
    engine::ToastQueue toasts;
    headless::CaptureLog log;
    headless::ManualClock clock;
    DesktopJavaBridge bridge{toasts, log, clock};

    // What ShowToast does through the bridge.
    void showToast(const std::string& text) {
        const JavaObject cls = bridge.findClass("android.widget.Toast");
        const JavaValue length = bridge.getStatic(cls, "LENGTH_LONG");
        // The result is a variant that must hold an object; std::get below throws if it holds
        // anything else.
        const JavaValue toast =
            bridge.callStatic(cls, "makeText", {bridge.currentActivity(), text, length});
        bridge.call(std::get<JavaObject>(toast), "show", {});
    }
};

TEST_F(BridgeTest, AToastShowsForTheLongDurationAndFades) {
    EXPECT_EQ(std::get<std::int32_t>(
                  bridge.getStatic(bridge.findClass("android.widget.Toast"), "LENGTH_LONG")),
              1);
    showToast("Saved!");
    // The manual clock is never moved. The queue is instead asked what it would show at a given
    // time, counted from the toast's start at 0.
    auto at = [&](double t) { return toasts.visible(t); };
    ASSERT_EQ(at(0.0).size(), 1u);
    EXPECT_EQ(at(0.0)[0].text, "Saved!");
    EXPECT_FLOAT_EQ(at(1.0)[0].opacity, 1.0f);
    // A long toast lasts 3.5 seconds: it is already fading at 3.4 and is gone at exactly 3.5.
    EXPECT_LT(at(3.4)[0].opacity, 1.0f);
    EXPECT_TRUE(at(3.5).empty());
}

// Both are requested at the same moment, so the second has to queue: "one" runs from 0 to 3.5 and
// "two" from 3.5 to 7, which leaves nothing at 7.1.
TEST_F(BridgeTest, ToastsWaitForTheOneBefore) {
    showToast("one");
    showToast("two");
    EXPECT_EQ(toasts.visible(1.0)[0].text, "one");
    EXPECT_EQ(toasts.visible(4.0)[0].text, "two");
    EXPECT_TRUE(toasts.visible(7.1).empty());
}

TEST_F(BridgeTest, TheMediaScanBroadcastIsLogged) {
    const JavaObject intentClass = bridge.findClass("android.content.Intent");
    const auto action =
        std::get<std::string>(bridge.getStatic(intentClass, "ACTION_MEDIA_SCANNER_SCAN_FILE"));
    EXPECT_EQ(action, "android.intent.action.MEDIA_SCANNER_SCAN_FILE");
    // The intent gathers its action and address over separate calls, and only the broadcast writes
    // to the log. The single expected line also shows that the earlier steps log nothing.
    const JavaObject intent = bridge.newObject("android.content.Intent", {});
    bridge.call(intent, "setAction", {action});
    const JavaValue uri = bridge.callStatic(bridge.findClass("android.net.Uri"), "parse",
                                            {std::string("file:///pics/a.png")});
    bridge.call(intent, "setData", {uri});
    bridge.call(bridge.currentActivity(), "sendBroadcast", {intent});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "media scan: file:///pics/a.png");
}

TEST_F(BridgeTest, WhatItDoesNotKnowThrows) {
    const JavaObject toast = bridge.findClass("android.widget.Toast");
    const JavaObject activity = bridge.currentActivity();
    EXPECT_TRUE(activity);
    EXPECT_EQ(activity.className, "com.pressmark.Activity");
    // Each kind of lookup is refused on its own: class, static field, static method, constructor
    // and instance method. The last three use a known class or object, so the name of the class
    // alone is not enough.
    EXPECT_THROW(bridge.findClass("android.app.Nothing"), std::runtime_error);
    EXPECT_THROW(bridge.getStatic(toast, "LENGTH_FOREVER"), std::runtime_error);
    EXPECT_THROW(bridge.callStatic(toast, "cancelAll", {}), std::runtime_error);
    EXPECT_THROW(bridge.newObject("android.widget.Toast", {}), std::runtime_error);
    EXPECT_THROW(bridge.call(activity, "finish", {}), std::runtime_error);
    // Arguments of the wrong kind or too few.
    EXPECT_THROW(bridge.callStatic(toast, "makeText", {activity, 3, 1}), std::runtime_error);
    // The length is left out here, so the argument count has to be checked before the third
    // argument is read.
    EXPECT_THROW(bridge.callStatic(toast, "makeText", {activity, std::string("x")}),
                 std::runtime_error);
    // An empty object in place of the activity is refused even though its type fits.
    EXPECT_THROW(bridge.callStatic(toast, "makeText", {JavaObject{}, std::string("x"), 1}),
                 std::runtime_error);
    // The class name is right but the object's number is 0, so the bridge cannot go by the class
    // name alone.
    EXPECT_THROW(bridge.call(JavaObject{0, "android.widget.Toast"}, "show", {}),
                 std::runtime_error);
    // A refused makeText or show must not have queued anything before it threw.
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace pm::platform::desktop
