/*
 * Drives the scheduler with times passed in by hand, so no test waits for a real clock to reach a
 * due time. Calls are scheduled for an owner with a start time and a delay, and repeating ones
 * with a period as well; runDue then hands each call due by the given time to a callback. The
 * fixture's callback records the calls and can let a test change the schedule in the middle of a
 * pass. Owners matter only as identities, so the controllers here do nothing.
 */
#include "engine/scheduler.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/controller.hpp"

namespace pm::engine {
namespace {

struct Dummy final : Controller {
    void describe(Description&) override {}
};

// due is the time the call fell due, not the time of the pass: in a pass at 1.0, a call caught up
// from 0.25 carries 0.25.
struct Ran {
    const Controller* owner;
    std::string name;
    double due;
};

class SchedulerTest : public ::testing::Test {
  protected:
    std::size_t pass(double now) {
        return s.runDue(now, [this](Controller& c, const std::string& n, double due) {
            // Recorded before the hook runs, so the list keeps the order in which calls started
            // even if the hook schedules or cancels others.
            ran.push_back({&c, n, due});
            if (during) during(c, n, due);
        });
    }
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : ran) out.push_back(r.name);
        return out;
    }
    Scheduler s;
    Dummy a, b;
    // Grows over all passes of a test; clear it to look at one pass alone.
    std::vector<Ran> ran;
    std::function<void(Controller&, const std::string&, double)> during;
};

TEST_F(SchedulerTest, RunsInDueOrderWithTiesInSchedulingOrder) {
    // A call falls due at the third argument plus the fourth, here 0 + 0.3. The names are
    // scheduled out of time order so that insertion order alone cannot pass.
    s.schedule(a, "late", 0, 0.3);
    s.schedule(a, "tieFirst", 0, 0.1);
    s.schedule(b, "tieSecond", 0, 0.1);
    s.schedule(a, "middle", 0, 0.2);
    s.schedule(a, "notYet", 0, 2.0);
    EXPECT_EQ(pass(1.0), 4u);
    EXPECT_EQ(names(), (std::vector<std::string>{"tieFirst", "tieSecond", "middle", "late"}));
    EXPECT_DOUBLE_EQ(s.nextDue(), 2.0);
}

TEST_F(SchedulerTest, ShortPeriodsCatchUpOncePerTimeTheyFellDue) {
    s.scheduleRepeating(a, "tick", 0, 0, 0.25);
    // First due at 0.5 and next at 1.5, so the pass at 1.0 runs it once.
    s.scheduleRepeating(a, "slow", 0, 0.5, 1.0);
    pass(1.0);  // tick at 0, .25, .5, .75, 1; slow at .5
    EXPECT_EQ(names(), (std::vector<std::string>{"tick", "tick", "tick", "slow", "tick", "tick"}));
    ran.clear();
    pass(1.0);
    EXPECT_TRUE(ran.empty());
}

TEST_F(SchedulerTest, RepeatingDueTimesAreMultiplesOfThePeriodWithoutDrift) {
    const double period = 0.01;
    s.scheduleRepeating(a, "t", 0.5, 0, period);
    // 600 frames of 1/60 s make 10 s, in which a period of 0.01 falls due about 1000 times, so a
    // frame has to run one or two calls. The exact comparison below holds if due times are start
    // plus n periods; adding 0.01 again and again would gather rounding errors.
    for (int frame = 1; frame <= 600; ++frame) pass(0.5 + frame / 60.0);
    ASSERT_GE(ran.size(), 1000u);
    for (std::size_t n = 0; n < ran.size(); ++n)
        EXPECT_EQ(ran[n].due, 0.5 + static_cast<double>(n) * period);
}

TEST_F(SchedulerTest, CancelByNameAgainstCancelAll) {
    struct Case {
        const char* cancelled;
        std::vector<std::string> left;  // owner:name
    };
    // An empty name cancels all calls of that owner, and an unknown name cancels none. b also has
    // a call named x, which must survive each case.
    for (const Case& c :
         {Case{"x", {"a:y", "b:x"}}, Case{"", {"b:x"}}, Case{"nothing", {"a:x", "a:y", "b:x"}}}) {
        Scheduler fresh;
        fresh.schedule(a, "x", 0, 1);
        fresh.scheduleRepeating(a, "y", 0, 1, 1);
        fresh.schedule(b, "x", 0, 1);
        fresh.cancel(a, c.cancelled);
        std::vector<std::string> left;
        fresh.runDue(10, [&](Controller& o, const std::string& n, double) {
            const std::string who = &o == &a ? "a:" : "b:";
            // y falls due ten times up to 10, so each owner and name is kept once.
            if (std::find(left.begin(), left.end(), who + n) == left.end()) left.push_back(who + n);
        });
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << "cancel(\"" << c.cancelled << "\")";
    }
}

TEST_F(SchedulerTest, ACallScheduledDuringAPassRunsLaterInThatPassNotReentrantly) {
    int depth = 0;
    bool nested = false;
    during = [&](Controller& c, const std::string& n, double due) {
        ++depth;
        if (depth > 1) nested = true;
        // Due at 1 + 0, which is within this pass, so it runs after first has returned; if
        // schedule ran it at once, depth would reach 2. third falls due at 1 + 5 = 6 and stays
        // pending.
        if (n == "first") s.schedule(c, "second", due, 0);  // due now
        if (n == "second") s.schedule(c, "third", due, 5);  // not yet
        --depth;
    };
    s.schedule(a, "first", 0, 1);
    pass(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(nested);
    EXPECT_DOUBLE_EQ(s.nextDue(), 6);
}

TEST_F(SchedulerTest, ACallThatCancelsItselfOrOthersMidPassStopsThem) {
    during = [&](Controller& c, const std::string& n, double) {
        // At 0.5 this removes tick, which falls due from 0.6 on within the same pass, so
        // cancelling must also reach calls the pass has still to run. The other owner's call
        // stays.
        if (n == "stopper") s.cancel(c, "");
    };
    s.schedule(a, "stopper", 0, 0.5);
    s.scheduleRepeating(a, "tick", 0, 0.6, 0.1);
    s.schedule(b, "other", 0, 0.7);
    pass(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"stopper", "other"}));
    EXPECT_EQ(s.pendingCount(), 0u);
}

TEST_F(SchedulerTest, NonPositivePeriodRunsAtMostOncePerPass) {
    for (double period : {0.0, -1.0}) {
        Scheduler fresh;
        int runs = 0;
        fresh.scheduleRepeating(a, "spin", 0, 0, period);
        // Passes at 0.1, 0.2 and 0.3 give three runs. Catching up by adding such a period would
        // never get past the pass's time.
        for (int p = 1; p <= 3; ++p)
            fresh.runDue(p * 0.1, [&](Controller&, const std::string&, double) { ++runs; });
        EXPECT_EQ(runs, 3) << "period " << period;
        // Already run in this pass: nothing more is due until the next pass.
        EXPECT_EQ(fresh.nextDue(), std::numeric_limits<double>::infinity());
    }
}

TEST_F(SchedulerTest, APeriodTooShortForOnePassIsCappedAndSkipsAhead) {
    std::string warning;
    s.onWarning = [&](const std::string& w) { warning = w; };
    // A billion runs would be due by 1.0, so the pass stops at the cap and moves the next due time
    // beyond now instead of leaving the backlog.
    s.scheduleRepeating(a, "tiny", 0, 0, 1e-9);
    const std::size_t runs = pass(1.0);
    EXPECT_EQ(runs, Scheduler::kMaxRunsPerCallPerPass);
    EXPECT_NE(warning.find("tiny"), std::string::npos);
    EXPECT_GT(s.nextDue(), 1.0);
}

// Periods below the precision of the due time never move it past now by repeated addition, and
// the missed-run count they give overflows any counter: each pass still ends, runs the call at
// most the cap, leaves it due after now, and logs the cap once.
TEST_F(SchedulerTest, PeriodsBelowTheDueTimesPrecisionEndEveryPass) {
    const struct {
        double start;
        double period;
    } cases[] = {
        {1000.0, 1e-30},  // an "AverageTime" of 1e-30 on a clock a while after boot
        {1e6, 1e-300},
        {0.5, 5e-324},  // the smallest subnormal
        {1e9, 1e-7},    // below the spacing of doubles near 1e9 s (about 1.2e-7)
    };
    for (const auto& c : cases) {
        Scheduler fresh;
        int warnings = 0;
        fresh.onWarning = [&](const std::string&) { ++warnings; };
        fresh.scheduleRepeating(a, "tiny", c.start, 0, c.period);
        for (int p = 1; p <= 3; ++p) {
            const double now = c.start + p;
            const std::size_t runs =
                fresh.runDue(now, [](Controller&, const std::string&, double) {});
            EXPECT_LE(runs, Scheduler::kMaxRunsPerCallPerPass) << c.period;
            EXPECT_GT(fresh.nextDue(), now) << c.period;
        }
        // Counted over all three passes, so a later pass must not warn about the same call again.
        EXPECT_EQ(warnings, 1) << c.period;
    }
}

TEST_F(SchedulerTest, AnInfinitePeriodRunsOnceAtItsFirstDueTime) {
    s.scheduleRepeating(a, "once", 0, 1, std::numeric_limits<double>::infinity());
    EXPECT_EQ(pass(1e9), 1u);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].due, 1.0);
    // The second due time would be 1 plus infinity, which no pass reaches.
    EXPECT_EQ(pass(1e12), 0u);
}

}  // namespace
}  // namespace pm::engine
