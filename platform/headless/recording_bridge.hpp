#pragma once
#include <string>
#include <vector>

#include "platform/common/emulated_java_bridge.hpp"

namespace pm::platform::headless {

// The emulated bridge, recording every call as one line, every toast's text and every broadcast.
class RecordingBridge final : public EmulatedJavaBridge {
  public:
    std::vector<std::string> calls;       // "findClass android.widget.Toast", ...
    std::vector<std::string> toasts;      // texts of the toasts shown, in order
    std::vector<std::string> broadcasts;  // "<action> <data>"

  protected:
    void onCall(std::string_view line) override { calls.emplace_back(line); }
    void showToast(const std::string& text, std::int32_t) override { toasts.push_back(text); }
    void broadcast(const std::string& action, const std::string& data) override {
        broadcasts.push_back(action + " " + data);
    }
};

}  // namespace pm::platform::headless
