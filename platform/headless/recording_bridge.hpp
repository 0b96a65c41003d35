#pragma once
#include <string>
#include <vector>

#include "engine/toast_queue.hpp"
#include "platform/clock.hpp"
#include "platform/common/emulated_java_bridge.hpp"

namespace pm::platform::headless {

// The emulated bridge, recording every call as one line, every toast's text and every broadcast.
// The toasts also queue as they do in a window, one after the other for their length, so that a
// picture of the screen shows the one a user would see at the clock's time.
class RecordingBridge final : public EmulatedJavaBridge {
  public:
    explicit RecordingBridge(const Clock& clock) : clock_(clock) {}

    std::vector<std::string> calls;       // "findClass android.widget.Toast", ...
    std::vector<std::string> toasts;      // texts of the toasts shown, in order
    std::vector<std::string> broadcasts;  // "<action> <data>"

    // The text of the toast on screen now: none or one.
    [[nodiscard]] std::vector<std::string> toastsOnScreen() {
        std::vector<std::string> texts;
        for (const auto& shown : queue_.visible(clock_.monotonic())) texts.push_back(shown.text);
        return texts;
    }

  protected:
    void onCall(std::string_view line) override { calls.emplace_back(line); }
    void showToast(const std::string& text, std::int32_t duration) override {
        toasts.push_back(text);
        queue_.show(text,
                    duration == kLengthLong ? engine::ToastQueue::kLongSeconds
                                            : engine::ToastQueue::kShortSeconds,
                    clock_.monotonic());
    }
    void broadcast(const std::string& action, const std::string& data) override {
        broadcasts.push_back(action + " " + data);
    }

  private:
    const Clock& clock_;
    engine::ToastQueue queue_;
};

}  // namespace pm::platform::headless
