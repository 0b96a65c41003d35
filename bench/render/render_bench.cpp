// Drawing one frame of the home view and of a running session into a software renderer, as the
// headless desktop program and the screenshot runner do. The session's frame includes the engine's
// frame (its stopwatch text changes every frame, so its text is laid out and rendered anew).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/app_controllers.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/sdl_handles.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pm;
using platform::desktop::kScreenHeight;
using platform::desktop::kScreenWidth;

struct App : platform::headless::HeadlessDevice {
    platform::IcuCulture culture{"en-US"};
    platform::headless::MemoryPreferences prefs;
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads{queue};
    fs::path dataRoot = fs::temp_directory_path() / "pressmark-render-bench";
    std::unique_ptr<engine::Engine> engine;
    platform::desktop::SurfacePtr surface;
    platform::desktop::RendererPtr sdl;
    std::unique_ptr<platform::desktop::SceneRenderer> renderer;

    App() {
        fs::remove_all(dataRoot);
        fs::create_directories(dataRoot);
        platform::Services s = services(culture, prefs, ads, queue,
                                        {dataRoot, dataRoot / "gallery", fs::path(PRESSMARK_SCENE).parent_path()});
        auto loaded = engine::SceneLoader::loadFile(PRESSMARK_SCENE, app::appControllers(), s);
        engine = std::make_unique<engine::Engine>(s, std::move(loaded.scene),
                                                  std::move(loaded.controllers));
        engine->launch();
        advance(1.0);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        renderer = std::make_unique<platform::desktop::SceneRenderer>(sdl.get());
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
    void draw() {
        renderer->draw(engine->scene(), {});
        renderer->endFrame();
    }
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

void BM_SessionFrame(benchmark::State& state) {
    const auto owned = makeApp(state);
    if (!owned) return;
    App& app = *owned;
    auto* start = dynamic_cast<engine::Button*>(app.engine->scene().find("Home/DoPushupsButton"));
    if (!start) {
        state.SkipWithError("the scene has no Home/DoPushupsButton");
        return;
    }
    app.engine->press(*start);
    app.advance(5.0);  // past the countdown, the stopwatch running
    for (auto _ : state) {
        app.clock.set(app.clock.monotonic() + 1.0 / 60);
        app.engine->frame();
        app.draw();
    }
}
BENCHMARK(BM_SessionFrame)->Unit(benchmark::kMillisecond);

}  // namespace
