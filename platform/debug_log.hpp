#pragma once
#include <string_view>

namespace pm::platform {

// Plain lines, no levels.
class DebugLog {
  public:
    virtual ~DebugLog() = default;
    virtual void log(std::string_view line) = 0;
};

}  // namespace pm::platform
