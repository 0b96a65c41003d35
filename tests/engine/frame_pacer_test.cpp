// The frame loop under a manual clock: the same pacer the desktop runs on the real clock.
#include "platform/engine/frame_pacer.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pm::engine
