#pragma once
// Turns the engine's draw list into pixels with an SDL renderer, into its current target, at any
// number of target pixels per reference pixel: shapes as triangles, text runs rendered by
// SDL_ttf at the target's own pixel size (sharp on a high-density screen), pictures uploaded
// once per version. Only the areas asked for are drawn; everything else in the target stays.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/draw_list.hpp"
#include "platform/sdl_render/picture_cache.hpp"
#include "platform/sdl_render/sdl_fonts.hpp"
#include "platform/sdl_render/sdl_handles.hpp"

namespace pm::platform::sdl_render {

class SdlRasterizer {
  public:
    SdlRasterizer(SDL_Renderer* renderer, const SdlFonts& fonts);

    // Clears each area (reference pixels) to the list's clear colour and draws into it every
    // command that reaches it, in order.
    void draw(const engine::DrawList& list, float scale,
              const std::vector<engine::DrawRect>& areas);
    // The whole list over the whole target.
    void drawAll(const engine::DrawList& list, float scale);
    // Frees the text and picture uploads the last frames no longer used.
    void endFrame();

  private:
    struct TextTexture {
        SdlTexturePtr texture;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    void drawArea(const engine::DrawList& list, const engine::DrawRect& area);
    // Sets the SDL clip to `r` (reference pixels); false when nothing of it is on the target.
    bool clipTo(const engine::DrawRect& r);
    void roundRect(const engine::DrawRoundRect& c);
    void image(const engine::DrawImage& c);
    void text(const engine::DrawText& c);
    void line(const engine::DrawLine& c);
    const TextTexture* textTexture(const std::string& text, int pixelSize, bool bold);

    SDL_Renderer* renderer_;
    const SdlFonts& fonts_;
    PictureCache pictures_;
    std::map<std::tuple<std::string, int, bool>, TextTexture> texts_;
    std::uint64_t frame_ = 0;
    float scale_ = 1;
};

}  // namespace pm::platform::sdl_render
