#pragma once
// A scene from JSON text on headless services, with the desktop renderer drawing it into a
// software SDL renderer (no display needed).

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/sdl_handles.hpp"
#include "tests/engine/harness.hpp"

namespace pm::platform::desktop::test {

struct DesktopFixture {
    engine::test::Harness harness;
    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<SceneRenderer> renderer;

    engine::Engine& load(const std::string& json) {
        engine::Engine& e = harness.load(json, {});
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
        sdl.reset(SDL_CreateSoftwareRenderer(surface.get()));
        renderer = std::make_unique<SceneRenderer>(sdl.get());
        return e;
    }
    template <class W>
    W& widget(const std::string& path) {
        return harness.widget<W>(path);
    }
    engine::Scene& scene() { return harness.engine->scene(); }
};

}  // namespace pm::platform::desktop::test
