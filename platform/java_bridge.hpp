#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pm::platform {

// A handle to an object on the far side of the bridge.
struct JavaObject {
    std::uint64_t id = 0;  // 0 = null
    std::string className;
    explicit operator bool() const { return id != 0; }
};

using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::string, JavaObject>;

// The few operations the app makes on the phone's Java side. Each call is unguarded: a failure
// throws std::runtime_error.
class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    virtual JavaObject findClass(const std::string& name) = 0;
    virtual JavaValue getStatic(const JavaObject& cls, const std::string& field) = 0;
    virtual JavaValue callStatic(const JavaObject& cls, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaObject newObject(const std::string& className,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue call(const JavaObject& object, const std::string& method,
                           const std::vector<JavaValue>& args) = 0;
    virtual JavaObject currentActivity() = 0;
};

}  // namespace pm::platform
