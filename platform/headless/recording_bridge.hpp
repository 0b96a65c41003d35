#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/java_bridge.hpp"

namespace pm::platform::headless {

// Records every call as one line and emulates the few classes the app uses: toasts (their texts
// are kept in order), intents, URIs and the activity's broadcasts.
class RecordingBridge : public JavaBridge {
public:
    JavaObject findClass(const std::string& name) override;
    JavaValue getStatic(const JavaObject& cls, const std::string& field) override;
    JavaValue callStatic(const JavaObject& cls, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue call(const JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;
    JavaObject currentActivity() override;

    std::vector<std::string> calls;   // "findClass android.widget.Toast", ...
    std::vector<std::string> toasts;  // texts of toasts shown
    std::vector<std::string> broadcasts;  // "<action> <data>"

    static constexpr int kLengthShort = 0;
    static constexpr int kLengthLong = 1;

protected:
    // A toast was shown; a front end may draw it.
    virtual void onToast(const std::string& /*text*/, int /*duration*/) {}
    virtual void onBroadcast(const std::string& /*action*/, const std::string& /*data*/) {}

private:
    JavaObject make(const std::string& className);
    [[nodiscard]] static std::string describe(const JavaValue& v);
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::map<std::string, JavaValue>> fields_;  // per object
    JavaObject activity_;
};

}  // namespace pm::platform::headless
