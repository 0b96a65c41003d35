/*
 * Drives the engine through a headless harness and checks how it treats controllers: when their
 * lifecycle calls come, how handlers, timed steps and routines run, and what happens when one of
 * them throws. The scenes are small JSON texts whose buttons name controller handlers, so a test
 * presses a button to enter controller code. Time moves only as the manual clock is set or
 * advanced by a ManualLoop, which makes due times exact. Failures are expected to end as one log
 * line each, with the engine still running.
 */
#include "engine/engine.hpp"

#include <gtest/gtest.h>

#include "platform/headless/manual_loop.hpp"
#include "tests/engine/harness.hpp"

namespace pm::engine {
namespace {

using test::Harness;

// A controller that records what the engine does to it.
struct Probe final : Controller {
    // Lifecycle calls in the order they arrive; the tests compare the whole list, so an extra or
    // repeated call fails as surely as a missing one.
    std::vector<std::string> calls;
    std::vector<double> stepTimes;
    Label* Out = nullptr;
    void describe(Description& d) override {
        d.bind("Out", Out);
        d.handler("failAfterWriting", [this] {
            // Writes before throwing, so a test can see that the engine does not roll back what a
            // failed handler already did.
            Out->setText("before");
            throw std::runtime_error("bad input");
        });
        // The first call is due after 0.3 seconds and the next ones 0.3 apart.
        d.handler("tick", [this] { scheduleRepeating("Step", 0.3, 0.3); });
        d.handler("stop", [this] { cancel(""); });
        d.step("Step", [this] {
            stepTimes.push_back(now());
            Out->setText(std::to_string(stepTimes.size()));
        });
    }
    void start() override { calls.push_back("start"); }
    void onEnable() override { calls.push_back("enable"); }
    void onDisable() override { calls.push_back("disable"); }
    void update() override { calls.push_back("update"); }
    void onApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
};

// Probe sits on Panel, which starts hidden, while the label and the buttons lie outside it. Its
// handlers and steps can thus be exercised although the controller has not been started.
const char* kScene = R"({
  "root": {"kind": "view", "name": "", "children": [
    {"kind": "label", "name": "Out"},
    {"kind": "view", "name": "Panel", "shown": false},
    {"kind": "button", "name": "Fail", "onClick": ["Probe.failAfterWriting"]},
    {"kind": "button", "name": "Tick", "onClick": ["Probe.tick"]},
    {"kind": "button", "name": "Stop", "onClick": ["Probe.stop"]}
  ]},
  "controllers": [{"class": "Probe", "on": "Panel", "bindings": {"Out": "Out"}}]
})";

ControllerRegistry registry() {
    return {{"Probe", [] { return std::make_unique<Probe>(); }}};
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.load(kScene, registry());
        // The engine owns the controller, so this pointer is good only as long as the harness
        // keeps that engine. The cast gives null if the registry built some other class.
        probe = dynamic_cast<Probe*>(h.engine->controller("Probe"));
    }
    Harness h;
    Probe* probe = nullptr;
};

TEST_F(EngineTest, AControllerStartsWhenItsViewIsFirstShownAndIsEnabledEachTime) {
    auto& panel = *h.engine->scene().find("Panel");
    h.engine->frame();
    h.engine->setFocus(false);
    EXPECT_TRUE(probe->calls.empty());  // hidden: no start, no frames, no focus
    panel.setShown(true);
    h.engine->frame();
    h.engine->setFocus(true);
    panel.setShown(false);
    h.engine->frame();
    panel.setShown(true);
    // Start comes once, before the first enable. The frame run while the panel is hidden adds no
    // update, and the last enable is there without a further frame, so setShown itself delivers
    // it.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"start", "enable", "update", "focus",
                                                      "disable", "enable"}));
}

TEST_F(EngineTest, AFailingHandlerKeepsWhatItDidLogsOneLineAndTheLoopGoesOn) {
    auto& fail = h.widget<Button>("Fail");
    // The exception must not leave press; the label, the log and the selection are then checked
    // for what remains of the failed click.
    h.engine->press(fail);
    EXPECT_EQ(h.widget<Label>("Out").text(), "before");
    ASSERT_EQ(h.log.lines.size(), 1u);
    EXPECT_NE(h.log.lines[0].find("bad input"), std::string::npos);
    EXPECT_EQ(h.engine->scene().selectedName(), "Fail");

    platform::headless::ManualLoop loop(*h.engine, h.clock);
    h.engine->press(h.widget<Button>("Tick"));
    // 0.35 seconds passes the first step at 0.3 but not the second at 0.6, hence the text "1".
    loop.advance(0.35);
    EXPECT_EQ(h.widget<Label>("Out").text(), "1");
}

TEST_F(EngineTest, NowInsideAScheduledCallIsItsExactDueTimeUnderTheManualClock) {
    platform::headless::ManualLoop loop(*h.engine, h.clock);
    h.clock.set(0.001);  // off the frame grid
    h.engine->press(h.widget<Button>("Tick"));
    // Steps fall due at 0.301, 0.601 and 0.901; the next, at 1.201, lies beyond the second that is
    // advanced. Each must read its own due time from now(), not the time of the frame that ran it.
    loop.advance(1.0);
    ASSERT_EQ(probe->stepTimes.size(), 3u);
    const double first = 0.001 + 0.3;
    // The comparison is exact, so the expected time is built as a product: adding 0.3 again and
    // again could round differently in the last bits.
    for (std::size_t n = 0; n < 3; ++n)
        EXPECT_EQ(probe->stepTimes[n], first + 0.3 * static_cast<double>(n));
    h.engine->press(h.widget<Button>("Stop"));
    loop.advance(1.0);
    EXPECT_EQ(probe->stepTimes.size(), 3u);
}

TEST_F(EngineTest, AStepTheControllerDoesNotListCannotBeScheduled) {
    struct Bad final : Controller {
        void describe(Description& d) override {
            // Bad never declares a step called Missing, so the call fails when the handler runs,
            // not at load, and is logged like any other handler error.
            d.handler("go", [this] { schedule("Missing", 1); });
        }
    };
    Harness other;
    other.load(
        R"({"root": {"kind": "view", "name": "", "children": [{"kind": "button", "name": "B", "onClick": ["Bad.go"]}]},
                   "controllers": [{"class": "Bad"}]})",
        {{"Bad", [] { return std::make_unique<Bad>(); }}});
    other.engine->press(other.widget<Button>("B"));
    ASSERT_EQ(other.log.lines.size(), 1u);
    EXPECT_NE(other.log.lines[0].find("no step 'Missing'"), std::string::npos);
}

// Routines: each kind of wait resumes at its stage of the frame.
struct Waiter final : Controller {
    std::vector<std::string> trace;
    bool flag = false;
    void describe(Description& d) override {
        d.handler("endOfFrame", [this] { startRoutine(endOfFrame()); });
        d.handler("seconds", [this] { startRoutine(seconds()); });
        d.handler("until", [this] { startRoutine(until()); });
        d.handler("throws", [this] { startRoutine(throws()); });
    }
    // The part before the first co_await runs inside the button press itself, which is why "begin"
    // is in the trace before any frame.
    Routine endOfFrame() {
        trace.push_back("begin");
        co_await WaitForEndOfFrame{};
        trace.push_back("after draw");
    }
    Routine seconds() {
        co_await WaitForSeconds{0.5};
        trace.push_back("half a second at " + std::to_string(now()));
    }
    Routine until() {
        // The condition reads the member through this, so the test can release the routine by
        // setting flag from outside.
        co_await WaitUntil{[this] { return flag; }};
        trace.push_back("flag");
    }
    Routine throws() {
        co_await WaitForEndOfFrame{};
        // Throws after the wait, so the error arises while the engine resumes the routine and not
        // within the press that started it.
        throw std::runtime_error("routine broke");
    }
};

TEST(Routines, EachWaitResumesAtItsStageOfTheFrame) {
    Harness h;
    h.load(R"({"root": {"kind": "view", "name": "", "children": [
                 {"kind": "button", "name": "E", "onClick": ["Waiter.endOfFrame"]},
                 {"kind": "button", "name": "S", "onClick": ["Waiter.seconds"]},
                 {"kind": "button", "name": "U", "onClick": ["Waiter.until"]},
                 {"kind": "button", "name": "T", "onClick": ["Waiter.throws"]}]},
               "controllers": [{"class": "Waiter"}]})",
           {{"Waiter", [] { return std::make_unique<Waiter>(); }}});
    auto* w = dynamic_cast<Waiter*>(h.engine->controller("Waiter"));
    FrameHooks hooks;
    hooks.draw = [&] { w->trace.push_back("draw"); };
    platform::headless::ManualLoop loop(*h.engine, h.clock, hooks);

    h.engine->press(h.widget<Button>("E"));
    EXPECT_EQ(w->trace, (std::vector<std::string>{"begin"}));
    loop.frame();
    EXPECT_EQ(w->trace, (std::vector<std::string>{"begin", "draw", "after draw"}));

    w->trace.clear();
    hooks.draw = nullptr;
    // A second loop without hooks keeps "draw" out of the trace, so that only the routines write
    // to it from here on.
    platform::headless::ManualLoop quiet(*h.engine, h.clock);
    h.engine->press(h.widget<Button>("S"));
    h.engine->press(h.widget<Button>("U"));
    h.engine->press(h.widget<Button>("T"));
    // At 0.4 seconds the half-second wait is still open and the flag is unset, while the
    // end-of-frame wait has long passed and led to the throw.
    quiet.advance(0.4);
    EXPECT_TRUE(w->trace.empty());
    EXPECT_EQ(h.engine->runningRoutines(), 2u);  // the throwing one has ended
    EXPECT_NE(h.log.lines.back().find("routine broke"), std::string::npos);
    quiet.advance(0.2);
    ASSERT_EQ(w->trace.size(), 1u);
    // Only the beginning is compared, as the rest is the time of resumption; 0.4 plus 0.2 seconds
    // has passed the 0.5 due.
    EXPECT_EQ(w->trace[0].rfind("half a second", 0), 0u);
    w->flag = true;
    // One frame's worth of time is enough for the condition to be tested again and the last
    // routine to finish.
    quiet.advance(1.0 / 60.0);
    EXPECT_EQ(w->trace.back(), "flag");
    EXPECT_EQ(h.engine->runningRoutines(), 0u);
}

TEST(Engine, PostedServiceEventsRunOnTheNextFrameThroughTheBoundary) {
    Harness h;
    h.load(R"({"root": {"kind": "view", "name": ""}})", {});
    int ran = 0;
    h.queue.post([&] { ++ran; });
    // Placed between two good events to show that a throw costs only its own event: the third
    // still runs, giving two runs and one log line.
    h.queue.post([] { throw std::runtime_error("event failed"); });
    h.queue.post([&] { ++ran; });
    // Posting only queues; nothing runs until the engine's next frame takes the events up.
    EXPECT_EQ(ran, 0);
    h.engine->frame();
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(h.log.lines.size(), 1u);
}

}  // namespace
}  // namespace pm::engine
