#pragma once
#include <cstdint>

#include "engine/frame_pacer.hpp"
#include "platform/headless/manual_clock.hpp"

namespace pm::platform::headless {

// Drives an engine under a manual clock with the real frame loop: frames at 60 Hz from the moment
// the loop was made, and every scheduled call at its exact due time in between, so "now" inside a
// call is its due time. Sleeping is moving the clock.
class ManualLoop {
  public:
    static constexpr double kFramePeriod = engine::FramePacer::kFramePeriod;

    ManualLoop(engine::Engine& engine, ManualClock& clock, engine::FrameHooks hooks = {})
        : clock_(clock), hooks_(std::move(hooks)), pacer_(engine, clock, [&clock](double t) {
              if (t > clock.monotonic()) clock.set(t);
          }) {}

    // Runs the frame due now (the first frame, at start).
    void frame() { pacer_.frame(hooks_); }

    // Moves the clock by exactly `seconds`, running the frames and calls that fall due on the way
    // (those due at the end included).
    void advance(double seconds) {
        const double target = clock_.monotonic() + seconds;
        while (pacer_.nextFrameTime() <= target && pacer_.wait(target)) frame();
        (void)pacer_.wait(target);
        clock_.set(target);
    }

    [[nodiscard]] std::uint64_t frames() const { return pacer_.frames(); }

  private:
    ManualClock& clock_;
    engine::FrameHooks hooks_;
    engine::FramePacer pacer_;
};

}  // namespace pm::platform::headless
