// One frame of the live camera preview at 1280 x 720: the camera view's copy of the new frame
// into its buffer and texture (a whole engine frame of the real scene with the camera view
// shown), and the upload of that texture into the renderer (SDL's software renderer, as the
// headless desktop program uses). The peer does the same work with a fresh buffer, texture and
// upload every frame, which is what the reuse saves. Allocations are counted per frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "app/app_controllers.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "engine/widgets.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/desktop/v4l2_choice.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"
#include "platform/sdl_render/picture_cache.hpp"
#include "platform/sdl_render/sdl_handles.hpp"

namespace {
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;
using namespace pm;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A camera that has a new 1280 x 720 frame every time it is asked: its copy is one memcpy from
// the frame it holds, as the real camera's hand-over from its capture thread is.
struct BusyCamera final : platform::Camera {
    struct Stream final : platform::CameraStream {
        std::vector<std::uint8_t> frame =
            std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 4, 90);
        mutable std::uint64_t n = 0;
        bool playing = false;
        void play() override { playing = true; }
        void pause() override { playing = false; }
        void stop() override { playing = false; }
        [[nodiscard]] bool isPlaying() const override { return playing; }
        [[nodiscard]] int width() const override { return kWidth; }
        [[nodiscard]] int height() const override { return kHeight; }
        [[nodiscard]] std::uint64_t frameNumber() const override { return ++n; }
        bool copyFrame(std::span<std::uint8_t> rgba) override {
            if (rgba.size() != frame.size()) return false;
            std::memcpy(rgba.data(), frame.data(), frame.size());
            return true;
        }
    };
    [[nodiscard]] std::vector<platform::CameraDevice> devices() override { return {{"busy"}}; }
    std::unique_ptr<platform::CameraStream> open(const std::string&) override {
        return std::make_unique<Stream>();
    }
    [[nodiscard]] bool hasPermission() const override { return true; }
    void requestPermission() override {}
};

struct CameraApp : platform::headless::HeadlessDevice {
    platform::IcuCulture culture{"en-US"};
    platform::headless::MemoryPreferences prefs;
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads{queue};
    BusyCamera busy;
    fs::path dataRoot = fs::temp_directory_path() / "pressmark-preview-bench";
    std::unique_ptr<engine::Engine> engine;
    engine::Image* preview = nullptr;

    CameraApp() {
        fs::remove_all(dataRoot);
        fs::create_directories(dataRoot);
        platform::Services s =
            services(culture, prefs, ads, queue, {dataRoot, dataRoot / "gallery", PRESSMARK_ASSETS});
        s.camera = &busy;
        auto loaded = engine::SceneLoader::loadFile(fs::path(PRESSMARK_ASSETS) / "scene.json",
                                                    app::appControllers(), s);
        engine = std::make_unique<engine::Engine>(s, std::move(loaded.scene),
                                                  std::move(loaded.controllers));
        engine->launch();
        engine->scene().find("Home")->setShown(false);
        engine->scene().find("Camera")->setShown(true);
        preview = dynamic_cast<engine::Image*>(engine->scene().find("Camera/PreviewFrame/Preview"));
        frame();
    }
    ~CameraApp() {
        engine.reset();
        fs::remove_all(dataRoot);
    }
    void frame() {
        clock.set(clock.monotonic() + 1.0 / 60);
        engine->frame();
    }
};

struct SoftwareRenderer {
    platform::sdl_render::SurfacePtr surface{
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888)};
    platform::sdl_render::RendererPtr sdl{SDL_CreateSoftwareRenderer(surface.get())};
    platform::sdl_render::PictureCache cache{sdl.get()};
};

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * std::int64_t{kWidth} * kHeight * 4);
}

// The camera view's frame: the new frame copied into the reused buffer, then into the reused
// texture.
void BM_PreviewCopy(benchmark::State& state) {
    CameraApp app;
    const auto before = gAllocations.load();
    for (auto _ : state) {
        app.frame();
        benchmark::DoNotOptimize(app.preview->picture->texture->version);
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PreviewCopy)->Unit(benchmark::kMillisecond);

// The copy and the upload of the new frame into the renderer's texture: the preview's whole work.
void BM_PreviewCopyAndUpload(benchmark::State& state) {
    CameraApp app;
    SoftwareRenderer r;
    const auto before = gAllocations.load();
    for (auto _ : state) {
        app.frame();
        benchmark::DoNotOptimize(r.cache.textureOf(app.preview->picture->texture));
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PreviewCopyAndUpload)->Unit(benchmark::kMillisecond);

// The peer: the same copies, but a fresh buffer, texture and renderer texture every frame.
void BM_PeerFreshEachFrame(benchmark::State& state) {
    BusyCamera::Stream stream;
    stream.play();
    SoftwareRenderer r;
    const auto before = gAllocations.load();
    for (auto _ : state) {
        std::vector<std::uint8_t> data(static_cast<std::size_t>(kWidth) * kHeight * 4);
        stream.copyFrame(data);
        auto texture = std::make_shared<platform::Texture>(kWidth, kHeight);
        std::memcpy(texture->rgba.data(), data.data(), data.size());
        texture->apply();
        auto picture = engine::Picture::fromTexture(texture);
        benchmark::DoNotOptimize(r.cache.textureOf(picture->texture));
        r.cache.collect();
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_PeerFreshEachFrame)->Unit(benchmark::kMillisecond);

// The real camera's conversion of a converted RGB frame into RGBA, on its capture thread.
void BM_CaptureThreadRgbToRgba(benchmark::State& state) {
    const std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3, 77);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    const auto before = gAllocations.load();
    for (auto _ : state) {
        platform::desktop::v4l2::rgbToRgba(rgb, kWidth, kHeight, kWidth * 3, rgba);
        benchmark::DoNotOptimize(rgba.data());
    }
    reportAllocations(state, before);
}
BENCHMARK(BM_CaptureThreadRgbToRgba)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
