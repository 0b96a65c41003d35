// Opening the progress view on three years of DayLogs with the year's window chosen: the press of
// the History view's Progress button, the chart built (365 bars) and its first frame drawn in the
// software renderer. It must stay well under 100 ms; "history open" beside it is the same press
// and frame of the history list, the view one comes from.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/app_controllers.hpp"
#include "bench/screen_drawer.hpp"
#include "core/day_key.hpp"
#include "core/progress_days.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace {

namespace fs = std::filesystem;
using namespace pm;

constexpr int kDays = 1095;
const core::LocalDateTime kToday{2026, 12, 23, 18, 0, 0};

// The order of the members matters: `ads` is built from `queue`, and `engine` is declared after
// the services it is given. The process id in the folder's name keeps two runs at the same time
// from sharing files.
struct App : platform::headless::HeadlessDevice {
    fs::path root =
        fs::temp_directory_path() / ("pressmark-progress-view-" + std::to_string(::getpid()));
    platform::IcuCulture culture{"en-US"};
    platform::headless::MemoryPreferences prefs;
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads{queue};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<bench::ScreenDrawer> screen;

    App() {
        fs::create_directories(root / "data" / "Data");
        fs::create_directories(root / "data" / "Pics");
        const auto today = core::dayNumberOf(kToday);
        for (int i = 0; i < kDays; ++i) {
            // Leaves a gap at i = 3, 14, 25 and so on, so 100 of the 1095 days have no log.
            if (i % 11 == 3) continue;
            // The stream is a temporary, closed at the end of the statement, so each log is
            // written out before the engine launches. The first number stays below 1400: for i =
            // 38, 38 * 37 = 1406 wraps to 6.
            std::ofstream(root / "data" / "Data" / core::dayKey(core::dateOfDayNumber(today - i)))
                << (i * 37 % 1400) << "\n25;07:05PM\n";
        }
        clock.setWall(kToday);
        const platform::Services s =
            services(culture, prefs, ads, queue,
                     {root / "data", root / "gallery", fs::path(PRESSMARK_SCENE).parent_path()});
        auto loaded = engine::SceneLoader::loadFile(PRESSMARK_SCENE, app::appControllers(), s);
        engine = std::make_unique<engine::Engine>(s, std::move(loaded.scene),
                                                  std::move(loaded.controllers));
        engine->launch();
        frame();
        screen = std::make_unique<bench::ScreenDrawer>();
        // The year's window, chosen once: the view opens on it from then on.
        engine->press(*engine->scene().find("Home/StatsButton"));
        engine->press(*engine->scene().find("History/ProgressButton"));
        static_cast<engine::Dropdown*>(engine->scene().find("Progress/WindowDropdown"))
            ->setValue(2);
        show("Progress", "Home");
    }
    ~App() {
        // The engine must be gone before its files are. The error_code overload keeps a failed
        // removal from throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void frame() {
        // The clock is moved by hand, a sixtieth of a second per call, so a frame never waits for
        // real time.
        clock.set(clock.monotonic() + 1.0 / 60);
        engine->frame();
    }
    // Sets the two flags directly, without pressing a button; a view not named here keeps its
    // state.
    void show(const char* hide, const char* view) {
        engine->scene().find(hide)->setShown(false);
        engine->scene().find(view)->setShown(true);
    }
    void openAndDraw(const char* from, const char* button) {
        engine->press(*engine->scene().find(std::string(from) + "/" + button));
        frame();
        // Draws the whole list, so the cost does not depend on what the previous frame left on the
        // screen.
        screen->drawAll(engine->scene());
    }
};

// Both benchmarks share this one App, built on the first call, so each has to put the views back
// before it times a press.
App& theApp() {
    static App a;
    return a;
}

void progressOpen(benchmark::State& state) {
    App& a = theApp();
    for (auto _ : state) {
        state.PauseTiming();
        a.show("Progress", "History");
        a.frame();
        state.ResumeTiming();
        a.openAndDraw("History", "ProgressButton");
    }
}

void historyOpen(benchmark::State& state) {
    App& a = theApp();
    for (auto _ : state) {
        state.PauseTiming();
        // Either view may still be open, History from the last pass here or Progress from
        // progressOpen, and show hides just one per call.
        a.show("History", "Home");
        a.show("Progress", "Home");
        a.frame();
        state.ResumeTiming();
        a.openAndDraw("Home", "StatsButton");
    }
}

}  // namespace

BENCHMARK(progressOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(historyOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)theApp();
    // The App exists by now, so writing the logs and loading the scene count towards no
    // benchmark's time.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
