#pragma once
// The real-time loop: a frame every 1/60 s, and between frames a sleep until the next frame or
// the next scheduled call, whichever is sooner, so a call runs at its due time rather than up to
// a frame late. `wakeForCalls = false` gives the plain loop that runs calls only with a frame
// (kept for comparison in the benchmarks).

#include <functional>

#include "platform/engine/engine.hpp"

namespace pm::engine {

class FramePacer {
  public:
    static constexpr double kFramePeriod = 1.0 / 60.0;
    // Sleeps until the clock reads at least the given monotonic time (or a little past it).
    using SleepUntil = std::function<void(double)>;

    FramePacer(Engine& engine, const platform::Clock& clock, SleepUntil sleepUntil,
               bool wakeForCalls = true)
        : engine_(engine),
          clock_(clock),
          sleepUntil_(std::move(sleepUntil)),
          wakeForCalls_(wakeForCalls),
          nextFrame_(clock.monotonic()) {}

    // Runs one frame, then waits until the next one is due, running the calls that fall due
    // meanwhile (at their times).
    void frameThenWait(const FrameHooks& hooks) {
        engine_.frame(hooks);
        nextFrame_ += kFramePeriod;
        // After a stall, start afresh instead of rushing frames to catch up.
        if (nextFrame_ < clock_.monotonic() - kFramePeriod) nextFrame_ = clock_.monotonic();
        // A call still due right after its pass (a repeat with no period) waits for the frame,
        // so nothing spins here.
        bool callsWait = !wakeForCalls_;
        for (;;) {
            const double now = clock_.monotonic();
            if (now >= nextFrame_) return;
            const double due = callsWait ? nextFrame_ : engine_.nextDueTime();
            if (due <= now) {
                engine_.runDueCalls();
                callsWait = engine_.nextDueTime() <= clock_.monotonic();
                continue;
            }
            sleepUntil_(due < nextFrame_ ? due : nextFrame_);
        }
    }

  private:
    Engine& engine_;
    const platform::Clock& clock_;
    SleepUntil sleepUntil_;
    bool wakeForCalls_;
    double nextFrame_;
};

}  // namespace pm::engine
