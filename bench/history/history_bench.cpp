// Three years of days with a photo each: opening the history (the list built and its first frame
// drawn) and scrolling it from the top to the bottom, one frame at a time, in the software
// renderer. "ours" is the app as it is: thumbnails decoded as their rows come near the view and
// kept at the size they are drawn. "literal" adds what a literal reading of the list's algorithm
// does: every photo decoded at full size while the list is built, and kept.
//
// Each way also reports its peak resident memory (the process's high-water mark, reset before
// it runs). The summary at the end sets the two side by side with their ratio.
//
// PRESSMARK_HISTORY_DAYS (default 1100) sets the number of days; the photos are 1280 x 720 and
// made once per run in a temporary folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_controllers.hpp"
#include "app/history/stats_manager.hpp"
#include "app/sim/history_generator.hpp"
#include "bench/screen_drawer.hpp"
#include "core/file_io.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pm;
using Clock = std::chrono::steady_clock;

// How far one frame scrolls: 60 px at 60 frames a second is a brisk, steady swipe.
constexpr float kScrollPerFrame = 60;

int daysWanted() {
    if (const char* v = std::getenv("PRESSMARK_HISTORY_DAYS")) return std::max(1, std::atoi(v));
    return 1100;
}

// The generated history, shared by every benchmark of the run.
struct Dataset {
    fs::path root;
    platform::headless::MemoryPreferences prefs;
    core::LocalDateTime today = core::LocalDateTime::parseIso("2026-12-23 18:00:00");
    int days = daysWanted();

    Dataset() {
        std::string templ = (fs::temp_directory_path() / "pressmark-history-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
        root = templ;
        const auto start = Clock::now();
        app::sim::HistoryShape shape;
        shape.days = days;
        shape.photos = days;
        const platform::IcuCulture culture("en-US");
        app::sim::generateHistory(shape, root / "data", today, culture, prefs);
        std::cerr << "history_bench: " << days << " days with 1280 x 720 photos made in "
                  << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
    }
    ~Dataset() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Dataset& dataset() {
    static Dataset d;
    return d;
}

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The process's peak resident memory since the last reset, in MB.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The literal list: every matched photo decoded at full size into its thumbnail, and kept.
void decodeEveryPhoto(app::StatsManager& stats, const platform::Services& s) {
    for (std::size_t i = 0; i < stats.Files.size(); ++i) {
        const std::string wanted = stats.Files[i].name + ".png";
        for (const auto& path : stats.pics) {
            if (path.find(wanted) == std::string::npos) continue;
            auto texture =
                std::make_shared<platform::Texture>(s.images->decodePng(core::readAllBytes(path)));
            texture->apply();
            auto& thumb = static_cast<engine::Image&>(stats.UIContentTransform->child(i).child(1));
            thumb.picture = engine::Picture::fromTexture(std::move(texture), path);
            thumb.rotation = s.prefs->getFloat(stats.Files[i].name + "pic");
            break;
        }
    }
}

struct App : platform::headless::HeadlessDevice {
    platform::IcuCulture culture{"en-US"};
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads{queue};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<bench::ScreenDrawer> screen;
    app::StatsManager* stats = nullptr;
    engine::ScrollRect* list = nullptr;

    App() {
        Dataset& d = dataset();
        clock.setWall(d.today);
        const platform::Services s = services(
            culture, d.prefs, ads, queue,
            {d.root / "data", d.root / "gallery", fs::path(PRESSMARK_SCENE).parent_path()});
        auto loaded = engine::SceneLoader::loadFile(PRESSMARK_SCENE, app::appControllers(), s);
        engine = std::make_unique<engine::Engine>(s, std::move(loaded.scene),
                                                  std::move(loaded.controllers));
        engine->launch();
        frame();
        stats = dynamic_cast<app::StatsManager*>(engine->controller("StatsManager"));
        list = dynamic_cast<engine::ScrollRect*>(stats->UIContentTransform->parent());
        screen = std::make_unique<bench::ScreenDrawer>();
    }
    void frame() {
        clock.set(clock.monotonic() + 1.0 / 60);
        engine->frame();
    }
    void draw() { screen->drawAll(engine->scene()); }
    // What the History button does, then the first frame.
    void open(bool literal) {
        engine->press(*engine->scene().find("Home/StatsButton"));
        if (literal) decodeEveryPhoto(*stats, engine->services());
        frame();
        draw();
    }
};

struct Figures {
    double openMs = 0;
    double worstFrameMs = 0;
    double p99FrameMs = 0;
    double meanFrameMs = 0;
    double peakMb = 0;
    bool done = false;
};
Figures figures[2];  // ours, literal

void BM_History(benchmark::State& state) {
    const bool literal = state.range(0) == 1;
    Figures& f = figures[literal ? 1 : 0];
    try {
        (void)dataset();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        resetPeakMemory();
        auto app = std::make_unique<App>();
        const auto t0 = Clock::now();
        app->open(literal);
        const double open = seconds(Clock::now() - t0);
        state.SetIterationTime(open);

        std::vector<double> frames;
        double engineTime =
            0;  // of which the engine's frame (the app's own work), the rest drawing
        while (app->list->scrollY() + 0.5f <
               app->stats->UIContentTransform->rect.h - app->list->rect.h) {
            const auto f0 = Clock::now();
            app->list->scrollBy(kScrollPerFrame);
            app->frame();
            const auto f1 = Clock::now();
            app->draw();
            frames.push_back(seconds(Clock::now() - f0));
            engineTime += seconds(f1 - f0);
        }
        state.counters["frame_engine_mean_ms"] =
            frames.empty() ? 0 : engineTime / static_cast<double>(frames.size()) * 1000;
        std::sort(frames.begin(), frames.end());
        f.openMs = open * 1000;
        f.worstFrameMs = frames.empty() ? 0 : frames.back() * 1000;
        f.p99FrameMs = frames.empty() ? 0 : frames[frames.size() * 99 / 100] * 1000;
        double sum = 0;
        for (double x : frames) sum += x;
        f.meanFrameMs = frames.empty() ? 0 : sum / static_cast<double>(frames.size()) * 1000;
        f.peakMb = peakMemoryMb();
        f.done = true;
        state.counters["open_ms"] = f.openMs;
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["frame_mean_ms"] = f.meanFrameMs;
        state.counters["frame_p99_ms"] = f.p99FrameMs;
        state.counters["frame_worst_ms"] = f.worstFrameMs;
        state.counters["peak_MB"] = f.peakMb;
    }
}
// Ours first: the literal way's memory would otherwise stay with the process.
BENCHMARK(BM_History)
    ->Arg(0)
    ->Name("History/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_History)
    ->Arg(1)
    ->Name("History/literal")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void printSummary() {
    const Figures& o = figures[0];
    const Figures& l = figures[1];
    if (!o.done) return;
    std::printf("\n%d days with 1280 x 720 photos; scrolled %g px a frame\n", dataset().days,
                static_cast<double>(kScrollPerFrame));
    std::printf("%-34s %10s %10s %8s   goal\n", "", "ours", "literal", "ratio");
    const auto row = [&](const char* what, double ours, double lit, const char* goal) {
        if (l.done)
            std::printf("%-34s %10.1f %10.1f %7.1fx   %s\n", what, ours, lit,
                        ours > 0 ? lit / ours : 0, goal);
        else
            std::printf("%-34s %10.1f %10s %8s   %s\n", what, ours, "-", "-", goal);
    };
    row("open: list + first frame (ms)", o.openMs, l.openMs, "< 200");
    row("scroll: mean frame (ms)", o.meanFrameMs, l.meanFrameMs, "");
    row("scroll: 99th percentile frame (ms)", o.p99FrameMs, l.p99FrameMs, "");
    row("scroll: worst frame (ms)", o.worstFrameMs, l.worstFrameMs, "< 16");
    row("peak resident memory (MB)", o.peakMb, l.peakMb, "< 300");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
