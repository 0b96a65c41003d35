#pragma once
// A frame of the scene drawn as the headless desktop program draws it: the engine's painter, then
// the SDL rasterizer into a 720 x 1280 software renderer. drawAll draws the whole list;
// drawChanged only where it differs from the last frame, as the window does.

#include <memory>

#include "engine/damage.hpp"
#include "engine/painter.hpp"
#include "platform/sdl_render/sdl_fonts.hpp"
#include "platform/sdl_render/sdl_handles.hpp"
#include "platform/sdl_render/sdl_rasterizer.hpp"

namespace pm::bench {

struct ScreenDrawer {
    platform::sdl_render::SdlFonts fonts;
    platform::sdl_render::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(
        0, platform::sdl_render::kScreenWidth, platform::sdl_render::kScreenHeight, 32,
        SDL_PIXELFORMAT_ARGB8888)};
    platform::sdl_render::RendererPtr sdl{SDL_CreateSoftwareRenderer(surface.get())};
    std::unique_ptr<platform::sdl_render::SdlRasterizer> rasterizer =
        std::make_unique<platform::sdl_render::SdlRasterizer>(sdl.get(), fonts);
    engine::Painter painter{fonts};
    engine::DrawList last;
    std::size_t damagedPixels = 0;  // of the last drawChanged

    ~ScreenDrawer() { rasterizer.reset(); }  // its textures before the renderer

    void drawAll(const engine::Scene& scene, const engine::InteractionState& state = {}) {
        last = painter.paint(scene, state);
        rasterizer->drawAll(last, 1);
        endFrame();
    }
    void drawChanged(const engine::Scene& scene, const engine::InteractionState& state = {}) {
        engine::DrawList next = painter.paint(scene, state);
        const auto damage = engine::damageBetween(last, next, fonts);
        damagedPixels = 0;
        for (const auto& r : damage) damagedPixels += static_cast<std::size_t>(r.w * r.h);
        rasterizer->draw(next, 1, damage);
        last = std::move(next);
        endFrame();
    }

  private:
    void endFrame() {
        painter.endFrame();
        rasterizer->endFrame();
    }
};

}  // namespace pm::bench
