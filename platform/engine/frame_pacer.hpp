#pragma once
// The one frame loop: a frame every 1/60 s, and between frames a sleep until the next frame or
// the next scheduled call, whichever is sooner, so a call runs at its due time rather than up to
// a frame late. The desktop sleeps on the real clock; the scenario runner and the tests "sleep" by
// moving a manual clock, so they run the very same loop. `wakeForCalls = false` gives the plain
// loop that runs calls only with a frame (kept for comparison in the benchmarks).

#include <cstdint>
#include <functional>
#include <limits>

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
          start_(clock.monotonic()) {}

    // Runs the frame that is due, whatever the time.
    void frame(const FrameHooks& hooks) {
        engine_.frame(hooks);
        ++frames_;
        ++framesSinceStart_;
        callsWait_ = !wakeForCalls_;
        // After a stall, start afresh instead of rushing frames to catch up.
        const double now = clock_.monotonic();
        if (nextFrameTime() < now - kFramePeriod) {
            start_ = now;
            framesSinceStart_ = 0;
        }
    }

    // Waits until the next frame is due or the clock reaches `until`, whichever comes first,
    // running the calls that fall due meanwhile at their times (those due at `until` included).
    // Returns true when the next frame is due.
    bool wait(double until = std::numeric_limits<double>::infinity()) {
        for (;;) {
            const double now = clock_.monotonic();
            const double next = nextFrameTime();
            if (now >= next) return true;
            const double due = callsWait_ ? next : engine_.nextDueTime();
            if (due <= now) {
                engine_.runDueCalls();
                // A call still due right after its pass (a repeat with no period) waits for the
                // frame, so nothing spins here.
                callsWait_ = engine_.nextDueTime() <= clock_.monotonic();
                continue;
            }
            if (now >= until) return false;
            double wake = due < next ? due : next;
            if (until < wake) wake = until;
            sleepUntil_(wake);
        }
    }

    // Runs one frame, then waits until the next one is due.
    void frameThenWait(const FrameHooks& hooks) {
        frame(hooks);
        wait();
    }

    // Frames fall on a grid from the start (or the last stall), so none drifts.
    [[nodiscard]] double nextFrameTime() const {
        return start_ + static_cast<double>(framesSinceStart_) * kFramePeriod;
    }
    [[nodiscard]] std::uint64_t frames() const { return frames_; }

  private:
    Engine& engine_;
    const platform::Clock& clock_;
    SleepUntil sleepUntil_;
    bool wakeForCalls_;
    bool callsWait_ = false;
    double start_;
    std::uint64_t frames_ = 0;
    std::uint64_t framesSinceStart_ = 0;
};

}  // namespace pm::engine
