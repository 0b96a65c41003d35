#pragma once
#include <iostream>
#include <string>
#include <vector>

#include "platform/debug_log.hpp"

namespace pm::platform::headless {

// Keeps every line for expectations; optionally echoes them.
class CaptureLog final : public DebugLog {
  public:
    void log(std::string_view line) override {
        lines.emplace_back(line);
        if (echo) std::cerr << "log: " << line << '\n';
    }
    std::vector<std::string> lines;
    bool echo = false;
};

}  // namespace pm::platform::headless
