#pragma once
#include <cstdint>

#include "platform/engine/engine.hpp"
#include "platform/headless/manual_clock.hpp"

namespace pm::platform::headless {

// Drives an engine under a manual clock: frames at 60 Hz from the moment the loop was made, and
// every scheduled call at its exact due time in between, so "now" inside a call is its due time.
class ManualLoop {
  public:
    static constexpr double kFramePeriod = 1.0 / 60.0;

    ManualLoop(engine::Engine& engine, ManualClock& clock, engine::FrameHooks hooks = {})
        : engine_(engine), clock_(clock), hooks_(std::move(hooks)), start_(clock.monotonic()) {}

    // Runs the frame due now (the first frame, at start).
    void frame() {
        engine_.frame(hooks_);
        ++frames_;
    }

    // Moves the clock by exactly `seconds`.
    void advance(double seconds) {
        const double target = clock_.monotonic() + seconds;
        for (;;) {
            const double nextFrame = start_ + static_cast<double>(frames_) * kFramePeriod;
            const double nextDue = engine_.nextDueTime();
            const double t = nextFrame < nextDue ? nextFrame : nextDue;
            if (t > target) break;
            if (t > clock_.monotonic()) clock_.set(t);
            if (nextFrame <= nextDue)
                frame();
            else
                engine_.runDueCalls();
        }
        clock_.set(target);
    }

    [[nodiscard]] std::uint64_t frames() const { return frames_; }

  private:
    engine::Engine& engine_;
    ManualClock& clock_;
    engine::FrameHooks hooks_;
    double start_;
    std::uint64_t frames_ = 0;
};

}  // namespace pm::platform::headless
