#pragma once
// A scene from JSON text on headless services, drawn by the SDL rasterizer into a picture (a
// software renderer, no display needed).

#include <memory>
#include <string>

#include "engine/scene_pictures.hpp"
#include "platform/sdl_render/offscreen_rasterizer.hpp"
#include "tests/engine/harness.hpp"

namespace pm::platform::desktop::test {

struct DesktopFixture {
    engine::test::Harness harness;
    std::unique_ptr<engine::ScenePictures> pictures;

    engine::Engine& load(const std::string& json) {
        engine::Engine& e = harness.load(json, {});
        pictures = std::make_unique<engine::ScenePictures>(
            std::make_unique<sdl_render::OffscreenRasterizer>());
        return e;
    }
    template <class W>
    W& widget(const std::string& path) {
        return harness.widget<W>(path);
    }
    engine::Scene& scene() { return harness.engine->scene(); }
    Texture render(const std::vector<std::string>& toasts = {},
                   const engine::InteractionState& state = {}) {
        return pictures->render(scene(), toasts, state).value();
    }
};

}  // namespace pm::platform::desktop::test
