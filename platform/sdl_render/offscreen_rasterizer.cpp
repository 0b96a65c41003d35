/*
 * Draws the engine's draw lists into a surface in memory through SDL's software renderer, and
 * hands each picture back as a texture. One set of fonts serves both measuring and drawing, and
 * the factory at the end gives the engine this rasterizer.
 */
#include "platform/sdl_render/offscreen_rasterizer.hpp"

#include <stdexcept>
#include <string>

#include "platform/sdl_render/sdl_fonts.hpp"
#include "platform/sdl_render/sdl_handles.hpp"
#include "platform/sdl_render/sdl_rasterizer.hpp"

namespace pm::platform::sdl_render {

// Members are destroyed in reverse order, so the renderer goes before the surface it draws on.
struct OffscreenRasterizer::Sdl {
    SdlFonts fonts;
    SurfacePtr surface;
    RendererPtr renderer;
    std::unique_ptr<SdlRasterizer> rasterizer;  // its textures go before the renderer
    ~Sdl() { rasterizer.reset(); }
};

OffscreenRasterizer::OffscreenRasterizer() : sdl_(std::make_unique<Sdl>()) {
    sdl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
    // A throw here or below still frees what was made so far, because sdl_ is already constructed.
    if (!sdl_->surface) throw std::runtime_error(std::string("screen surface: ") + SDL_GetError());
    sdl_->renderer.reset(SDL_CreateSoftwareRenderer(sdl_->surface.get()));
    if (!sdl_->renderer)
        throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
    sdl_->rasterizer = std::make_unique<SdlRasterizer>(sdl_->renderer.get(), sdl_->fonts);
}

// Defaulted here because unique_ptr needs the complete Sdl type to delete it.
OffscreenRasterizer::~OffscreenRasterizer() = default;

const engine::FontMetrics& OffscreenRasterizer::metrics() const {
    return sdl_->fonts;
}

std::optional<Texture> OffscreenRasterizer::render(const engine::DrawList& list) {
    sdl_->rasterizer->drawAll(list, 1);
    Texture out(kScreenWidth, kScreenHeight);
    // The null rectangle reads the whole target. SDL converts the ARGB surface to R, G, B, A byte
    // order, four bytes a pixel, hence a row pitch of width times 4.
    if (SDL_RenderReadPixels(sdl_->renderer.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             kScreenWidth * 4) != 0)
        throw std::runtime_error(std::string("reading the screen: ") + SDL_GetError());
    sdl_->rasterizer->endFrame();
    return out;
}

}  // namespace pm::platform::sdl_render

namespace pm::engine {

std::unique_ptr<PictureRasterizer> makePictureRasterizer() {
    return std::make_unique<platform::sdl_render::OffscreenRasterizer>();
}

}  // namespace pm::engine
