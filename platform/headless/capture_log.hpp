#pragma once
#include <iostream>
#include <string>
#include <vector>

#include "platform/debug_log.hpp"

namespace pm::platform::headless {

// Keeps every line for expectations; optionally echoes them.
class CaptureLog final : public DebugLog {
public:
    explicit CaptureLog(bool echo = false) : echo_(echo) {}
    void log(std::string_view line) override {
        lines.emplace_back(line);
        if (echo_) std::cerr << "log: " << line << '\n';
    }
    std::vector<std::string> lines;

private:
    bool echo_;
};

}  // namespace pm::platform::headless
