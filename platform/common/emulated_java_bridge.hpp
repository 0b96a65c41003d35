#pragma once
// The few Java classes the app reaches through the bridge, emulated off the phone: toasts,
// intents, URIs and the activity's broadcasts. Anything else throws, as a missing class or method
// does on the phone. What a shown toast or a broadcast becomes is the subclass's to say.

#include <map>
#include <string>
#include <string_view>

#include "platform/java_bridge.hpp"

namespace pm::platform {

class EmulatedJavaBridge : public JavaBridge {
  public:
    static constexpr const char* kActivityClass = "com.pressmark.Activity";
    static constexpr const char* kScanAction = "android.intent.action.MEDIA_SCANNER_SCAN_FILE";
    static constexpr std::int32_t kLengthShort = 0;
    static constexpr std::int32_t kLengthLong = 1;

    EmulatedJavaBridge();

    JavaObject findClass(const std::string& name) override;
    JavaValue getStatic(const JavaObject& cls, const std::string& field) override;
    JavaValue callStatic(const JavaObject& cls, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue call(const JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;
    JavaObject currentActivity() override;

  protected:
    // Every call, as one line ("callStatic android.widget.Toast.makeText(...)"), before it runs.
    virtual void onCall(std::string_view /*line*/) {}
    virtual void showToast(const std::string& text, std::int32_t duration) = 0;
    virtual void broadcast(const std::string& action, const std::string& data) = 0;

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

    std::map<std::uint64_t, State> objects_;
    std::uint64_t nextId_ = 1;
    JavaObject activity_;
};

}  // namespace pm::platform
