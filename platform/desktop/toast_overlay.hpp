#pragma once
// The desktop's stand-in for the phone's toasts: each shown text waits for the one before it, then
// fades in, stays for its duration and fades out near the bottom of the screen.

#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/interaction_state.hpp"

namespace pm::platform::desktop {

class ToastOverlay {
  public:
    static constexpr double kLongSeconds = 3.5;
    static constexpr double kShortSeconds = 2.0;

    void show(std::string text, double seconds, double now);
    // The toast on screen at `now` (none or one), with its opacity.
    [[nodiscard]] std::vector<ToastView> visible(double now);
    [[nodiscard]] bool empty() const { return queue_.empty(); }

  private:
    struct Toast {
        std::string text;
        double start = 0;
        double end = 0;
    };
    std::deque<Toast> queue_;
};

}  // namespace pm::platform::desktop
