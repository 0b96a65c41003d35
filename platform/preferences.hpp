#pragma once
#include <string>

namespace pm::platform {

// The key-value store of integers and floats. A missing integer reads as 0 and a missing float
// as 0.0. A key holds one type at a time; a float read of an integer gives its value, and an
// integer read of a float gives its value when it is a whole number within int, else 0.
class Preferences {
  public:
    virtual ~Preferences() = default;
    [[nodiscard]] virtual int getInt(const std::string& key) const = 0;
    [[nodiscard]] virtual float getFloat(const std::string& key) const = 0;
    [[nodiscard]] virtual bool hasKey(const std::string& key) const = 0;
    // Each set is made durable before it returns.
    virtual void setInt(const std::string& key, int value) = 0;
    virtual void setFloat(const std::string& key, float value) = 0;
};

}  // namespace pm::platform
