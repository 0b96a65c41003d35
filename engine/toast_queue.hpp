#pragma once
// Toasts as a phone shows them: each shown text waits for the one before it, then fades in, stays
// for its duration and fades out. The painter draws what visible() gives.

#include <deque>
#include <string>
#include <vector>

namespace pm::engine {

// A toast as drawn: its text and how opaque it is (fading in and out).
struct ToastView {
    std::string text;
    float opacity = 1;
};

class ToastQueue {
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

}  // namespace pm::engine
