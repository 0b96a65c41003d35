// Drawing one frame of the home view and of a running session into a software renderer, as the
// headless desktop program and the screenshot runner do: the engine paints its draw list and the
// SDL rasterizer draws all of it. The session's frame includes the engine's frame (its stopwatch
// text changes every frame, so its text is laid out and rendered anew); the "changed" session
// frame draws only where the list differs from the last one, as the window does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/app_controllers.hpp"
#include "bench/screen_drawer.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pm;

struct App : platform::headless::HeadlessDevice {
    platform::IcuCulture culture{"en-US"};
    platform::headless::MemoryPreferences prefs;
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads{queue};
    fs::path dataRoot = fs::temp_directory_path() / "pressmark-render-bench";
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<bench::ScreenDrawer> screen;

    App() {
        fs::remove_all(dataRoot);
        fs::create_directories(dataRoot);
        platform::Services s =
            services(culture, prefs, ads, queue,
                     {dataRoot, dataRoot / "gallery", fs::path(PRESSMARK_SCENE).parent_path()});
        auto loaded = engine::SceneLoader::loadFile(PRESSMARK_SCENE, app::appControllers(), s);
        engine = std::make_unique<engine::Engine>(s, std::move(loaded.scene),
                                                  std::move(loaded.controllers));
        engine->launch();
        advance(1.0);
        screen = std::make_unique<bench::ScreenDrawer>();
    }
    ~App() {
        engine.reset();
        fs::remove_all(dataRoot);
    }
    void advance(double seconds) {
        const double end = clock.monotonic() + seconds;
        while (clock.monotonic() < end) {
            clock.set(clock.monotonic() + 1.0 / 60);
            engine->frame();
        }
    }
    void draw() { screen->drawAll(engine->scene()); }
};

// The scene may fail to load (it names the problems); the benchmark then says so and skips.
std::unique_ptr<App> makeApp(benchmark::State& state) {
    try {
        return std::make_unique<App>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void BM_HomeFrame(benchmark::State& state) {
    const auto app = makeApp(state);
    if (!app) return;
    for (auto _ : state) app->draw();
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

// A session past its countdown, the stopwatch running; null (and the benchmark skipped) when the
// scene cannot start one.
std::unique_ptr<App> runningSession(benchmark::State& state) {
    auto app = makeApp(state);
    if (!app) return nullptr;
    auto* start = dynamic_cast<engine::Button*>(app->engine->scene().find("Home/DoPushupsButton"));
    if (!start) {
        state.SkipWithError("the scene has no Home/DoPushupsButton");
        return nullptr;
    }
    app->engine->press(*start);
    app->advance(5.0);
    return app;
}

void BM_SessionFrame(benchmark::State& state) {
    const auto app = runningSession(state);
    if (!app) return;
    for (auto _ : state) {
        app->clock.set(app->clock.monotonic() + 1.0 / 60);
        app->engine->frame();
        app->draw();
    }
}
BENCHMARK(BM_SessionFrame)->Unit(benchmark::kMillisecond);

void BM_SessionFrameChanged(benchmark::State& state) {
    const auto app = runningSession(state);
    if (!app) return;
    app->draw();
    double pixels = 0;
    for (auto _ : state) {
        app->clock.set(app->clock.monotonic() + 1.0 / 60);
        app->engine->frame();
        app->screen->drawChanged(app->engine->scene());
        pixels += static_cast<double>(app->screen->damagedPixels);
    }
    state.counters["redrawn px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SessionFrameChanged)->Unit(benchmark::kMillisecond);

}  // namespace
