#pragma once
// The one frame loop: a frame every 1/60 s, and between frames a sleep until the next frame or
// the next scheduled call, whichever is sooner, so a call runs at its due time rather than up to
// a frame late. The desktop sleeps on the real clock; the scenario runner and the tests "sleep" by
// moving a manual clock, so they run the very same loop. `wakeForCalls = false` gives the plain
// loop that runs calls only with a frame (kept for comparison in the benchmarks).
//
// With idleUntilInput(), frames run only while the engine wants them (Engine::wantsFrame) or the
// front end's own drawing changes; otherwise the loop sleeps until input arrives or the next
// call, routine or redraw is due, so an app at rest costs nothing.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/engine.hpp"

namespace pm::engine {

class FramePacer {
  public:
    static constexpr double kFramePeriod = 1.0 / 60.0;
    // Sleeps until the clock reads at least the given monotonic time (or a little past it).
    using SleepUntil = std::function<void(double)>;
    // Waits for input until the clock reads the given time; true when input is waiting.
    using WaitForInput = std::function<bool(double)>;
    // When the front end's own drawing next changes (a caret blink, a toast fading); infinity
    // for never, a time already reached for every frame.
    using NextRedraw = std::function<double()>;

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

    void idleUntilInput(WaitForInput waitForInput, NextRedraw nextRedraw) {
        waitForInput_ = std::move(waitForInput);
        nextRedraw_ = std::move(nextRedraw);
    }

    // Waits until the next frame is due or the clock reaches `until`, whichever comes first,
    // running the calls that fall due meanwhile at their times (those due at `until` included).
    // Returns true when the next frame is due.
    bool wait(double until = std::numeric_limits<double>::infinity()) {
        for (;;) {
            // The redraw is asked before the clock is read: a front end that answers "now" for
            // every frame (a toast fading) reads the clock itself, and on a clock that moves
            // between two readings its "now" would always lie ahead of ours and never come.
            const bool mayRest = waitForInput_ && !engine_.wantsFrame();
            const double redrawAt = mayRest ? nextRedraw_() : 0.0;
            const double now = clock_.monotonic();
            const double next = nextFrameTime();
            const bool idle = mayRest && redrawAt > now;
            if (now >= next && !idle) return true;
            const double due = callsWait_ ? next : engine_.nextDueTime();
            if (due <= now) {
                engine_.runDueCalls();
                // A call still due right after its pass (a repeat with no period) waits for the
                // frame, so nothing spins here.
                callsWait_ = engine_.nextDueTime() <= clock_.monotonic();
                continue;
            }
            if (now >= until) return false;
            if (idle) {
                sleepIdle(now, until);
                continue;
            }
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
    // Input wakes at once; a due time is met on the clock, since waiting for input is only as
    // precise as a millisecond: the last stretch is slept precisely.
    void sleepIdle(double now, double until) {
        constexpr double kPrecise = 0.002;
        const double wake = std::min({engine_.nextWakeTime(), nextRedraw_(), until});
        const double inputUntil = wake - kPrecise;
        if (inputUntil <= now) {
            sleepUntil_(wake);
        } else if (waitForInput_(inputUntil)) {
            engine_.scene().markChanged();
        }
    }

    Engine& engine_;
    const platform::Clock& clock_;
    SleepUntil sleepUntil_;
    WaitForInput waitForInput_;
    NextRedraw nextRedraw_;
    bool wakeForCalls_;
    bool callsWait_ = false;
    double start_;
    std::uint64_t frames_ = 0;
    std::uint64_t framesSinceStart_ = 0;
};

}  // namespace pm::engine
