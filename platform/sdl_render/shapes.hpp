#pragma once
// Filled shapes the renderer needs beyond SDL's rectangles, drawn as triangles.

#include <SDL.h>

#include "engine/placement.hpp"
#include "engine/style.hpp"

namespace pm::platform::sdl_render {

using engine::Box;

// `opacity` multiplies the colour's alpha.
void fillRoundRect(SDL_Renderer* r, const Box& b, float radius, engine::Color c, float opacity = 1);
// A ring of `width` just inside the box's edge.
void strokeRoundRect(SDL_Renderer* r, const Box& b, float radius, float width, engine::Color c,
                     float opacity = 1);
void fillCircle(SDL_Renderer* r, float cx, float cy, float radius, engine::Color c,
                float opacity = 1);
// A line with square ends, `width` thick.
void thickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width,
               engine::Color c, float opacity = 1);
void fillTriangle(SDL_Renderer* r, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, engine::Color col,
                  float opacity = 1);
// The part of `texture` (source rect `src`) that a pie of `fraction` covers, starting at the top
// and running clockwise, drawn into `dst` turned by `rotation` degrees counter-clockwise about
// the centre of `dst`.
void texturedPie(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect& src, int textureW,
                 int textureH, const SDL_FRect& dst, float fraction, float rotation,
                 SDL_Color tint);

[[nodiscard]] SDL_Color toSdl(engine::Color c, float opacity = 1);

}  // namespace pm::platform::sdl_render
