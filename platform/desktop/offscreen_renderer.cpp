/*
 * Draws a scene into memory and returns it as a picture. The constructor stacks three layers, a
 * surface, a software SDL renderer on it and a SceneRenderer that borrows that renderer, and
 * throws if SDL cannot make one of the first two. render() draws the scene, then the toasts, and
 * reads the pixels back before ending the frame.
 */
#include "platform/desktop/offscreen_renderer.hpp"

#include <stdexcept>

#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/sdl_handles.hpp"

namespace pm::platform::desktop {

// Members are destroyed in reverse order, so the renderer goes before the surface it draws on.
struct OffscreenRenderer::Sdl {
    SurfacePtr surface;
    RendererPtr renderer;
};

OffscreenRenderer::OffscreenRenderer() : sdl_(std::make_unique<Sdl>()) {
    sdl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
    if (!sdl_->surface) throw std::runtime_error(std::string("screen surface: ") + SDL_GetError());
    sdl_->renderer.reset(SDL_CreateSoftwareRenderer(sdl_->surface.get()));
    if (!sdl_->renderer)
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    renderer_ = std::make_unique<SceneRenderer>(sdl_->renderer.get());
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset();  // its textures belong to the SDL renderer, which goes next
}

Texture OffscreenRenderer::render(const engine::Scene& scene,
                                  const std::vector<std::string>& toasts,
                                  const engine::InteractionState& state) {
    renderer_->draw(scene, state);
    std::vector<ToastView> shown;
    // Toasts are shown at full opacity, with no fading.
    for (const auto& t : toasts) shown.push_back({t, 1});
    renderer_->drawToasts(scene.styles, shown);
    Texture out(kScreenWidth, kScreenHeight);
    // SDL converts from the surface's ARGB8888 to bytes in the order R, G, B, A; a row is four
    // bytes per pixel without padding.
    if (SDL_RenderReadPixels(sdl_->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             kScreenWidth * 4) != 0)
        throw std::runtime_error(std::string("reading the screen: ") + SDL_GetError());
    renderer_->endFrame();
    return out;
}

Texture renderSceneOffscreen(const engine::Scene& scene, const std::vector<std::string>& toasts) {
    OffscreenRenderer renderer;
    return renderer.render(scene, toasts);
}

}  // namespace pm::platform::desktop
