/*
 * Checks how a toast is made through the Java bridge: find the class, read the length constant,
 * call makeText with the activity, and call show on the object that comes back. A fake bridge with
 * recognisable ids and values shows that each result is passed on to the next call. The headless
 * recording bridge then shows the same sequence as text, and which toast is on screen as its
 * manual clock moves.
 */
#include "app/history/show_toast.hpp"

#include <gtest/gtest.h>

#include "platform/headless/manual_clock.hpp"
#include "platform/headless/recording_bridge.hpp"

#include <stdexcept>

namespace pm::app {
namespace {

using platform::JavaObject;
using platform::JavaValue;

// Answers like the phone's side would, and keeps each call with its arguments.
class FakeBridge final : public platform::JavaBridge {
  public:
    struct Call {
        std::string what;
        std::vector<JavaValue> args;
    };
    JavaObject findClass(const std::string& name) override {
        calls.push_back({"findClass " + name, {}});
        // The class name travels in the returned object, which is how the later entries for
        // getStatic and callStatic can contain it.
        return {1, name};
    }
    JavaValue getStatic(const JavaObject& cls, const std::string& field) override {
        calls.push_back({"getStatic " + cls.className + "." + field, {}});
        // Any field gives this number. The explicit type makes the value hold a 32-bit integer,
        // the alternative that the test takes out again.
        return std::int32_t{lengthLong};
    }
    JavaValue callStatic(const JavaObject& cls, const std::string& method,
                         const std::vector<JavaValue>& args) override {
        calls.push_back({"callStatic " + cls.className + "." + method, args});
        return made;
    }
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>&) override {
        // A toast has to come from makeText, so building an object directly ends the test with an
        // exception rather than passing unnoticed.
        throw std::logic_error("a toast makes no object itself: " + className);
    }
    JavaValue call(const JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override {
        calls.push_back({"call " + std::to_string(object.id) + "." + method, args});
        return {};
    }
    // Not recorded, which is why a full run counts four calls here and five with the recording
    // bridge.
    JavaObject currentActivity() override { return activity; }

    std::int32_t lengthLong = 1;
    JavaObject activity{7, "android.app.Activity"};
    // What every static call returns; a test can replace it to play a makeText that gives no
    // object.
    JavaValue made = JavaObject{9, "android.widget.Toast"};
    std::vector<Call> calls;
};

TEST(ShowToast, MakesALongToastOnTheActivityAndShowsIt) {
    FakeBridge bridge;
    bridge.lengthLong = 42;  // whatever the field holds is passed on
    ShowToast(bridge, "Stay tuned!");
    ASSERT_EQ(bridge.calls.size(), 4u);
    EXPECT_EQ(bridge.calls[0].what, "findClass android.widget.Toast");
    EXPECT_EQ(bridge.calls[1].what, "getStatic android.widget.Toast.LENGTH_LONG");
    EXPECT_EQ(bridge.calls[2].what, "callStatic android.widget.Toast.makeText");
    const auto& args = bridge.calls[2].args;
    ASSERT_EQ(args.size(), 3u);
    // std::get throws if the argument has another type, so these lines check the types as well as
    // the values.
    EXPECT_EQ(std::get<JavaObject>(args[0]).id, 7u);
    EXPECT_EQ(std::get<std::string>(args[1]), "Stay tuned!");
    EXPECT_EQ(std::get<std::int32_t>(args[2]), 42);
    // The 9 is the id of the object makeText returned, so show was called on that very toast.
    EXPECT_EQ(bridge.calls[3].what, "call 9.show");
    EXPECT_TRUE(bridge.calls[3].args.empty());
}

TEST(ShowToast, AMakeTextThatGivesNoObjectFailsBeforeShowing) {
    FakeBridge bridge;
    bridge.made = JavaValue{};
    // Taking the object out of an empty value throws, and the three calls recorded are those up to
    // makeText, so show was never reached.
    EXPECT_THROW(ShowToast(bridge, "x"), std::bad_variant_access);
    EXPECT_EQ(bridge.calls.size(), 3u);
}

TEST(ShowToast, TheHeadlessBridgeRecordsTheCallsInOrderAndTheToast) {
    platform::headless::ManualClock clock;
    platform::headless::RecordingBridge bridge{clock};
    ShowToast(bridge, "Stay tuned!");
    EXPECT_EQ(bridge.toasts, (std::vector<std::string>{"Stay tuned!"}));
    ASSERT_EQ(bridge.calls.size(), 5u);
    EXPECT_EQ(bridge.calls[0], "findClass android.widget.Toast");
    EXPECT_EQ(bridge.calls[1], "getStatic android.widget.Toast.LENGTH_LONG");
    EXPECT_EQ(bridge.calls[2], "currentActivity");
    // rfind with position 0 matches only at the beginning, which makes it a prefix test; the
    // object's number after the # stays open.
    EXPECT_EQ(bridge.calls[3].rfind("callStatic android.widget.Toast.makeText(com.pressmark.Activity#", 0), 0u);
    EXPECT_NE(bridge.calls[3].find(", \"Stay tuned!\", 1)"), std::string::npos);
    EXPECT_EQ(bridge.calls[4].rfind("call android.widget.Toast#", 0), 0u);
    // The last 7 characters are exactly the length of ".show()".
    EXPECT_EQ(bridge.calls[4].substr(bridge.calls[4].size() - 7), ".show()");
}

// The runner draws its pictures with the toast on screen: the second of two toasts shown at once
// waits for the first to go, as in a window, instead of both standing at the same place.
TEST(ShowToast, TheHeadlessBridgeHasOneToastOnScreenAtATime) {
    platform::headless::ManualClock clock;
    platform::headless::RecordingBridge bridge{clock};
    ShowToast(bridge, "first");
    ShowToast(bridge, "second");
    const struct {
        double at;
        std::vector<std::string> onScreen;
    } cases[] = {{0, {"first"}}, {3.4, {"first"}}, {3.6, {"second"}}, {6.9, {"second"}}, {7.1, {}}};
    for (const auto& c : cases) {
        // Only the clock moves; what is on screen is worked out from its time when asked.
        clock.set(c.at);
        EXPECT_EQ(bridge.toastsOnScreen(), c.onScreen) << "at " << c.at << " s";
    }
    // The list of toasts is a history: both remain in it after the screen is empty.
    EXPECT_EQ(bridge.toasts, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace pm::app
