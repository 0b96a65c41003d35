// The frame loop under a manual clock: the same pacer the desktop runs on the real clock.
#include "engine/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/manual_loop.hpp"
#include "tests/engine/harness.hpp"

namespace pm::engine {
namespace {

struct Timed final : Controller {
    std::vector<std::string>* trace = nullptr;
    const platform::Clock* clock = nullptr;
    void describe(Description& d) override {
        d.step("Once", [this] { note("once"); });
        d.step("Spin", [this] { note("spin"); });
    }
    using Controller::schedule;
    using Controller::scheduleRepeating;
    using Controller::startRoutine;
    bool animate = false;
    [[nodiscard]] bool animating() const override { return animate; }
    Routine noteAfter(double seconds) {
        co_await WaitForSeconds{seconds};
        note("resumed");
    }
    void note(const char* what) {
        trace->push_back(std::string(what) + "@" + std::to_string(clock->monotonic()));
    }
};

class FramePacerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.load(R"({"root": {"kind": "view", "name": "App", "rect": [0, 0, 720, 1280]},
                   "controllers": [{"class": "Timed"}]})",
               {{"Timed", [] { return std::make_unique<Timed>(); }}});
        timed = dynamic_cast<Timed*>(h.engine->controller("Timed"));
        timed->trace = &trace;
        timed->clock = &h.clock;
        hooks.draw = [this] { trace.push_back("frame@" + std::to_string(h.clock.monotonic())); };
    }
    static std::string at(const char* what, double t) {
        return std::string(what) + "@" + std::to_string(t);
    }

    test::Harness h;
    Timed* timed = nullptr;
    std::vector<std::string> trace;
    FrameHooks hooks;
};

TEST_F(FramePacerTest, FramesFallOnTheSixtiethsAndCallsAtTheirDueTimesBetween) {
    platform::headless::ManualLoop loop(*h.engine, h.clock, hooks);
    loop.frame();
    timed->schedule("Once", 0.025);
    loop.advance(0.05);  // the frame due at exactly 0.05 runs too
    EXPECT_EQ(trace,
              (std::vector<std::string>{at("frame", 0), at("frame", 1.0 / 60), at("once", 0.025),
                                        at("frame", 2.0 / 60), at("frame", 3.0 / 60)}));
    // An advance that ends between frames leaves the clock there and keeps the grid.
    trace.clear();
    loop.advance(0.01);
    EXPECT_TRUE(trace.empty());
    EXPECT_DOUBLE_EQ(h.clock.monotonic(), 0.06);
    loop.advance(0.01);
    EXPECT_EQ(trace, (std::vector<std::string>{at("frame", 4.0 / 60)}));
    EXPECT_EQ(loop.frames(), 5u);
}

TEST_F(FramePacerTest, ARepeatWithNoPeriodRunsOncePerPassAndNeverHangsTheLoop) {
    platform::headless::ManualLoop loop(*h.engine, h.clock);
    loop.frame();
    timed->scheduleRepeating("Spin", 0, 0);
    loop.advance(0.1);
    // Once as the loop wakes for it, then once with each of the six frames that follow.
    std::vector<std::string> expected;
    for (int k = 0; k <= 6; ++k) expected.push_back(at("spin", k / 60.0));
    EXPECT_EQ(trace, expected);
}

TEST_F(FramePacerTest, AfterAStallTheLoopStartsAfreshInsteadOfRushingFrames) {
    double sleptTo = 0;
    FramePacer pacer(*h.engine, h.clock, [&](double t) {
        sleptTo = t;
        h.clock.set(t);
    });
    int frames = 0;
    FrameHooks slow;
    slow.draw = [&] {
        ++frames;
        if (frames == 2) h.clock.set(h.clock.monotonic() + 0.5);  // one frame takes half a second
    };
    pacer.frameThenWait(slow);
    pacer.frameThenWait(slow);
    // The next frame comes at once, and the grid runs on from it.
    EXPECT_DOUBLE_EQ(pacer.nextFrameTime(), 0.5 + 1.0 / 60);
    pacer.frameThenWait(slow);
    EXPECT_DOUBLE_EQ(sleptTo, 0.5 + 2.0 / 60);
    EXPECT_EQ(frames, 3);
}

// The loop at rest: a front end that draws only what changed, input arriving at given times.
class IdleFramePacerTest : public FramePacerTest {
  protected:
    void SetUp() override {
        FramePacerTest::SetUp();
        hooks.draw = [this] {
            if (h.engine->scene().takeChanged() || redrawAt <= h.clock.monotonic())
                trace.push_back("frame@" + std::to_string(h.clock.monotonic()));
            if (redrawAt <= h.clock.monotonic()) redrawAt = kNever;
        };
        pacer.emplace(*h.engine, h.clock, [this](double t) {
            if (t > h.clock.monotonic()) h.clock.set(t);
        });
        pacer->idleUntilInput(
            [this](double until) {
                ++inputWaits;
                if (!inputs.empty() && inputs.front() <= until) {
                    h.clock.set(std::max(h.clock.monotonic(), inputs.front()));
                    inputs.erase(inputs.begin());
                    return true;
                }
                h.clock.set(std::max(h.clock.monotonic(), until));
                return false;
            },
            [this] {
                if (!redrawEveryFrame) return redrawAt;
                // As the desktop answers while a toast is shown: the clock as it reads now, on a
                // clock that has moved on since the loop read it.
                h.clock.set(h.clock.monotonic() + 1e-6);
                return h.clock.monotonic();
            });
    }
    // Frames and waits as the desktop loop does, until the clock reads `end`.
    void runUntil(double end) {
        while (pacer->wait(end)) {
            ++frames;
            pacer->frame(hooks);
        }
    }

    static constexpr double kNever = std::numeric_limits<double>::infinity();
    std::optional<FramePacer> pacer;  // made once the engine is
    std::vector<double> inputs;
    double redrawAt = kNever;
    bool redrawEveryFrame = false;
    int frames = 0;
    int inputWaits = 0;
};

// Three seconds at rest cost three frames, not 180: one at start, one after the call, one after
// the input; the call still runs at its due time.
TEST_F(IdleFramePacerTest, AtRestTheLoopSleepsUntilACallOrInputComes) {
    pacer->frame(hooks);
    timed->schedule("Once", 1.0);
    inputs = {2.5};
    runUntil(3.0);
    EXPECT_EQ(trace, (std::vector<std::string>{at("frame", 0), at("once", 1.0), at("frame", 1.0),
                                               at("frame", 2.5)}));
    EXPECT_EQ(frames, 2);
    EXPECT_LE(inputWaits, 4);
}

// What changes without a call or input: a routine's seconds running out, a routine that checks
// every frame, an animating controller, and the front end's own redraws (a caret blink).
TEST_F(IdleFramePacerTest, RoutinesAnimationsAndRedrawsWakeTheFramesTheyNeed) {
    pacer->frame(hooks);
    timed->startRoutine(timed->noteAfter(0.5));
    runUntil(1.0);
    // The routine's first steps ran app code, so the next frame draws; then it sleeps.
    EXPECT_EQ(trace, (std::vector<std::string>{at("frame", 0), at("frame", 1.0 / 60),
                                               at("resumed", 0.5), at("frame", 0.5)}));

    trace.clear();
    frames = 0;
    timed->animate = true;
    runUntil(1.1);
    EXPECT_GE(frames, 5);  // every sixtieth while it animates
    timed->animate = false;
    frames = 0;
    runUntil(1.5);
    EXPECT_LE(frames, 1);

    trace.clear();
    redrawAt = 1.75;
    runUntil(2.0);
    EXPECT_EQ(trace, (std::vector<std::string>{at("frame", 1.75)}));
}

// A front end that wants every frame (a toast fading in and out, an ad's countdown) gets every
// sixtieth, even though the time it answers is read after the loop's own reading of the clock.
TEST_F(IdleFramePacerTest, ARedrawDueNowOnAMovingClockGetsEveryFrame) {
    pacer->frame(hooks);
    frames = 0;
    redrawEveryFrame = true;
    runUntil(0.5);
    EXPECT_GE(frames, 25);
    redrawEveryFrame = false;
    frames = 0;
    runUntil(1.0);
    EXPECT_LE(frames, 1);
}

}  // namespace
}  // namespace pm::engine
