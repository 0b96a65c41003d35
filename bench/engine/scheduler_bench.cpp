// How late scheduled calls run in the real 60 Hz loop, under the load of a free-mode session with
// ticks (a stopwatch every 0.01 s, a swing every 0.02 s, a count every period and one-shot ticks
// at its quarters), in the loop that wakes for calls against one that runs them once per frame.
//
// Lateness = when the call ran - when it was due, in milliseconds (median, p99, max).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "engine/frame_pacer.hpp"
#include "engine/scene_loader.hpp"
#include "platform/headless/harness.hpp"

namespace {

using namespace pm;

class SteadyClock final : public platform::Clock {
  public:
    [[nodiscard]] double monotonic() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    [[nodiscard]] core::LocalDateTime localNow() const override { return {}; }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

constexpr double kPeriod = 0.5;  // the average time per push-up

struct Load final : engine::Controller {
    std::vector<double>* lateness = nullptr;
    double timerFirst = 0, swingFirst = 0, countFirst = 0;
    long timerN = 0, swingN = 0, countN = 0;
    std::vector<double> tickDue;

    void describe(engine::Description& d) override {
        d.step("Timer", [this] { late(timerFirst + 0.01 * static_cast<double>(timerN++)); });
        d.step("Swing", [this] { late(swingFirst + 0.02 * static_cast<double>(swingN++)); });
        d.step("Count", [this] {
            late(countFirst + kPeriod * static_cast<double>(countN++));
            quarterTicks();
        });
        d.step("Tick", [this] {
            late(tickDue.front());
            tickDue.erase(tickDue.begin());
        });
    }
    void go() {
        const double t = now();
        timerFirst = t;
        swingFirst = t;
        countFirst = t + kPeriod;
        scheduleRepeating("Timer", 0, 0.01);
        scheduleRepeating("Swing", 0, 0.02);
        scheduleRepeating("Count", kPeriod, kPeriod);
        quarterTicks();
    }
    void quarterTicks() {
        for (int q = 1; q <= 3; ++q) {
            tickDue.push_back(now() + kPeriod * 0.25 * q);
            schedule("Tick", kPeriod * 0.25 * q);
        }
    }
    void late(double due) { lateness->push_back((now() - due) * 1000.0); }
};

// `idle`: the desktop's loop, which draws only what changed and between changes sleeps until
// input (none comes here) or the next call.
void runLoop(benchmark::State& state, bool wakeForCalls, bool idle = false) {
    std::vector<double> lateness;
    for (auto _ : state) {
        state.PauseTiming();
        platform::headless::Harness h;
        SteadyClock clock;
        platform::Services s = h.services();
        s.clock = &clock;
        auto loaded = engine::SceneLoader::loadText(
            R"({"root": {"kind": "view", "name": ""}, "controllers": [{"class": "Load"}]})", ".",
            {{"Load", [] { return std::make_unique<Load>(); }}}, s);
        engine::Engine engine(s, std::move(loaded.scene), std::move(loaded.controllers));
        engine.launch();
        auto* load = dynamic_cast<Load*>(engine.controller("Load"));
        load->lateness = &lateness;
        state.ResumeTiming();

        engine::FramePacer pacer(
            engine, clock,
            [&clock](double t) {
                std::this_thread::sleep_for(std::chrono::duration<double>(t - clock.monotonic()));
            },
            wakeForCalls);
        engine::FrameHooks hooks;
        if (idle) {
            pacer.idleUntilInput(
                [&clock](double until) {
                    std::this_thread::sleep_for(
                        std::chrono::duration<double>(until - clock.monotonic()));
                    return false;
                },
                [] { return std::numeric_limits<double>::infinity(); });
            hooks.draw = [&engine] { engine.scene().takeChanged(); };
        }
        load->go();
        const double end = clock.monotonic() + 3.0;
        while (clock.monotonic() < end) pacer.frameThenWait(hooks);
    }
    std::sort(lateness.begin(), lateness.end());
    auto at = [&](double q) {
        return lateness.empty() ? 0.0
                                : lateness[static_cast<std::size_t>(
                                      q * static_cast<double>(lateness.size() - 1))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = lateness.empty() ? 0.0 : lateness.back();
    state.counters["calls"] = static_cast<double>(lateness.size());
}

void BM_LatenessWakingForCalls(benchmark::State& state) {
    runLoop(state, true);
}
void BM_LatenessOncePerFrame(benchmark::State& state) {
    runLoop(state, false);
}
void BM_LatenessIdleBetweenChanges(benchmark::State& state) {
    runLoop(state, true, true);
}

BENCHMARK(BM_LatenessWakingForCalls)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LatenessOncePerFrame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LatenessIdleBetweenChanges)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
