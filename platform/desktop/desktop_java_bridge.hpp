#pragma once
// The few Java classes the app reaches through the bridge, emulated: a toast becomes an on-screen
// toast, the media-scanner broadcast becomes a debug-log line. Anything else throws, as a missing
// class or method does on the phone.

#include <map>
#include <string>

#include "platform/clock.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop/toast_overlay.hpp"
#include "platform/java_bridge.hpp"

namespace pm::platform::desktop {

class DesktopJavaBridge final : public JavaBridge {
  public:
    static constexpr const char* kActivityClass = "com.pressmark.Activity";

    DesktopJavaBridge(ToastOverlay& toasts, DebugLog& log, const Clock& clock);

    JavaObject findClass(const std::string& name) override;
    JavaValue getStatic(const JavaObject& cls, const std::string& field) override;
    JavaValue callStatic(const JavaObject& cls, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue call(const JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;
    JavaObject currentActivity() override { return activity_; }

  private:
    // What an emulated object holds: a toast's text and duration, an intent's action and data, a
    // URI's text.
    struct State {
        std::string className;
        std::string text;
        std::int32_t duration = 0;
        std::string action;
        std::string data;
    };
    JavaObject make(State state);
    State& stateOf(const JavaObject& object, const std::string& className);

    ToastOverlay& toasts_;
    DebugLog& log_;
    const Clock& clock_;
    std::map<std::uint64_t, State> objects_;
    std::uint64_t nextId_ = 1;
    JavaObject activity_;
};

}  // namespace pm::platform::desktop
