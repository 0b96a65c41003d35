/*
 * Unique pointers that free SDL and SDL_ttf objects through one deleter, overloaded by pointer
 * type, and the size of the reference screen.
 */
#pragma once
// Owning handles for SDL objects.

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace pm::platform::sdl_render {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    // A renderer takes its textures with it when destroyed, so texture handles have to go first.
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    // Needs SDL_ttf still running, which is why SdlFonts empties its map before TTF_Quit.
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;

// The reference screen every scene is drawn into.
inline constexpr int kScreenWidth = 720;
inline constexpr int kScreenHeight = 1280;

}  // namespace pm::platform::sdl_render
