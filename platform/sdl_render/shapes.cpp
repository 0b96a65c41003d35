#include "platform/sdl_render/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace pm::platform::sdl_render {
namespace {

constexpr int kCornerSteps = 8;
constexpr float kPi = std::numbers::pi_v<float>;

SDL_Vertex vertex(SDL_FPoint p, SDL_Color c) {
    return {p, c, {0, 0}};
}

}  // namespace

SDL_Color toSdl(engine::Color c, float opacity) {
    const float a = std::clamp(static_cast<float>(c.a) * opacity, 0.0f, 255.0f);
    return {c.r, c.g, c.b, static_cast<Uint8>(std::lround(a))};
}

// Rounded shapes are drawn as plain rectangles for the straight parts and small triangle fans for
// the corners: the software renderer fills a triangle by scanning its bounding box, so long thin
// triangles across the whole shape would cost far more than the shape.
namespace {

// By its edges rounded to whole pixels: SDL cuts a rectangle's position and size separately, so
// two parts that meet at a fraction would leave a row between them (a seam through a pill, a
// corner that misses its side).
void fillRect(SDL_Renderer* r, float x, float y, float w, float h) {
    if (w <= 0 || h <= 0) return;
    const int x0 = static_cast<int>(std::lround(x));
    const int y0 = static_cast<int>(std::lround(y));
    const SDL_Rect rect{x0, y0, static_cast<int>(std::lround(x + w)) - x0,
                        static_cast<int>(std::lround(y + h)) - y0};
    if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(r, &rect);
}

// A quarter ring (inner radius 0 gives a quarter disc) about (cx, cy), from angle a0.
void quarter(SDL_Renderer* r, float cx, float cy, float outer, float inner, float a0, SDL_Color c) {
    std::vector<SDL_Vertex> v;
    for (int i = 0; i < kCornerSteps; ++i) {
        const float t0 = a0 + static_cast<float>(i) * (kPi / 2) / kCornerSteps;
        const float t1 = a0 + static_cast<float>(i + 1) * (kPi / 2) / kCornerSteps;
        const SDL_FPoint o0{cx + outer * std::cos(t0), cy + outer * std::sin(t0)};
        const SDL_FPoint o1{cx + outer * std::cos(t1), cy + outer * std::sin(t1)};
        const SDL_FPoint i0{cx + inner * std::cos(t0), cy + inner * std::sin(t0)};
        const SDL_FPoint i1{cx + inner * std::cos(t1), cy + inner * std::sin(t1)};
        v.push_back(vertex(o0, c));
        v.push_back(vertex(o1, c));
        v.push_back(vertex(i0, c));
        if (inner > 0) {
            v.push_back(vertex(i0, c));
            v.push_back(vertex(o1, c));
            v.push_back(vertex(i1, c));
        }
    }
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

// The box with its edges on whole pixels, so the straight parts (whole rectangles) and the corners
// about them meet exactly: a fraction between them shows as a seam where the colour is see-through.
Box snapped(const Box& b) {
    const float x0 = std::round(b.x);
    const float y0 = std::round(b.y);
    return {x0, y0, std::round(b.x + b.w) - x0, std::round(b.y + b.h) - y0, b.scale, b.rotation};
}

// A corner radius in whole pixels that fits the box.
float cornerOf(float radius, const Box& b) {
    return std::floor(std::clamp(radius, 0.0f, std::min(b.w, b.h) / 2) + 0.5f - 1e-3f);
}

}  // namespace

void fillRoundRect(SDL_Renderer* r, const Box& box, float radius, engine::Color c, float opacity) {
    if (box.w <= 0 || box.h <= 0) return;
    const SDL_Color col = toSdl(c, opacity);
    if (col.a == 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    if (std::clamp(radius, 0.0f, std::min(box.w, box.h) / 2) < 0.5f) {
        fillRect(r, box.x, box.y, box.w, box.h);
        return;
    }
    const Box b = snapped(box);
    const float rad = cornerOf(radius, b);
    if (rad < 0.5f) {
        fillRect(r, b.x, b.y, b.w, b.h);
        return;
    }
    fillRect(r, b.x, b.y + rad, b.w, b.h - 2 * rad);
    fillRect(r, b.x + rad, b.y, b.w - 2 * rad, rad);
    fillRect(r, b.x + rad, b.y + b.h - rad, b.w - 2 * rad, rad);
    quarter(r, b.x + rad, b.y + rad, rad, 0, kPi, col);
    quarter(r, b.x + b.w - rad, b.y + rad, rad, 0, kPi * 1.5f, col);
    quarter(r, b.x + b.w - rad, b.y + b.h - rad, rad, 0, 0, col);
    quarter(r, b.x + rad, b.y + b.h - rad, rad, 0, kPi / 2, col);
}

void strokeRoundRect(SDL_Renderer* r, const Box& box, float radius, float width, engine::Color c,
                     float opacity) {
    if (width <= 0 || box.w <= 0 || box.h <= 0) return;
    const SDL_Color col = toSdl(c, opacity);
    if (col.a == 0) return;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, col.r, col.g, col.b, col.a);
    const Box b = snapped(box);
    if (b.w <= 0 || b.h <= 0) return;
    const float w = std::clamp(std::round(width), 1.0f, std::floor(std::min(b.w, b.h) / 2));
    // Corners at least as round as the line is wide, so the straight parts do not overlap them.
    const float rad = std::max(w, cornerOf(radius, b));
    fillRect(r, b.x + rad, b.y, b.w - 2 * rad, w);
    fillRect(r, b.x + rad, b.y + b.h - w, b.w - 2 * rad, w);
    fillRect(r, b.x, b.y + rad, w, b.h - 2 * rad);
    fillRect(r, b.x + b.w - w, b.y + rad, w, b.h - 2 * rad);
    if (radius < 0.5f) {
        // Square corners: fill them whole.
        fillRect(r, b.x, b.y, rad, rad);
        fillRect(r, b.x + b.w - rad, b.y, rad, rad);
        fillRect(r, b.x, b.y + b.h - rad, rad, rad);
        fillRect(r, b.x + b.w - rad, b.y + b.h - rad, rad, rad);
        return;
    }
    const float inner = rad - w;
    quarter(r, b.x + rad, b.y + rad, rad, inner, kPi, col);
    quarter(r, b.x + b.w - rad, b.y + rad, rad, inner, kPi * 1.5f, col);
    quarter(r, b.x + b.w - rad, b.y + b.h - rad, rad, inner, 0, col);
    quarter(r, b.x + rad, b.y + b.h - rad, rad, inner, kPi / 2, col);
}

void fillCircle(SDL_Renderer* r, float cx, float cy, float radius, engine::Color c, float opacity) {
    fillRoundRect(r, {cx - radius, cy - radius, 2 * radius, 2 * radius}, radius, c, opacity);
}

void thickLine(SDL_Renderer* r, float x0, float y0, float x1, float y1, float width,
               engine::Color c, float opacity) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float len = std::hypot(dx, dy);
    if (len <= 0) return;
    const float nx = -dy / len * width / 2;
    const float ny = dx / len * width / 2;
    const float ex = dx / len * width / 2;
    const float ey = dy / len * width / 2;
    const SDL_FPoint a{x0 + nx - ex, y0 + ny - ey}, b{x1 + nx + ex, y1 + ny + ey};
    const SDL_FPoint cc{x1 - nx + ex, y1 - ny + ey}, d{x0 - nx - ex, y0 - ny - ey};
    fillTriangle(r, a, b, cc, c, opacity);
    fillTriangle(r, a, cc, d, c, opacity);
}

void fillTriangle(SDL_Renderer* r, SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, engine::Color col,
                  float opacity) {
    const SDL_Color sc = toSdl(col, opacity);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const SDL_Vertex v[3] = {vertex(a, sc), vertex(b, sc), vertex(c, sc)};
    SDL_RenderGeometry(r, nullptr, v, 3, nullptr, 0);
}

void texturedPie(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect& src, int textureW,
                 int textureH, const SDL_FRect& dst, float fraction, float rotation,
                 SDL_Color tint) {
    if (fraction <= 0) return;
    const int steps = std::max(2, static_cast<int>(std::ceil(fraction * 96)));
    const float hw = dst.w / 2;
    const float hh = dst.h / 2;
    const float cx = dst.x + hw;
    const float cy = dst.y + hh;
    const float turn = -rotation * kPi / 180;  // counter-clockwise on a y-down screen
    const float cosT = std::cos(turn);
    const float sinT = std::sin(turn);
    const auto point = [&](float u, float v) {
        // (u, v) in -1..1 over the box; turned about the centre, with the texture coordinate.
        const float px = u * hw;
        const float py = v * hh;
        SDL_Vertex out;
        out.position = {cx + px * cosT - py * sinT, cy + px * sinT + py * cosT};
        out.color = tint;
        out.tex_coord = {(static_cast<float>(src.x) + (u + 1) / 2 * static_cast<float>(src.w)) /
                             static_cast<float>(textureW),
                         (static_cast<float>(src.y) + (v + 1) / 2 * static_cast<float>(src.h)) /
                             static_cast<float>(textureH)};
        return out;
    };
    // A point on the box's edge in the direction `a` (0 = up, clockwise).
    const auto edge = [&](float a) {
        const float dx = std::sin(a);
        const float dy = -std::cos(a);
        const float t = 1 / std::max(std::fabs(dx), std::fabs(dy));
        return point(dx * t, dy * t);
    };
    std::vector<SDL_Vertex> v;
    const float sweep = std::min(fraction, 1.0f) * 2 * kPi;
    for (int i = 0; i < steps; ++i) {
        const float a0 = sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        v.push_back(point(0, 0));
        v.push_back(edge(a0));
        v.push_back(edge(a1));
    }
    SDL_RenderGeometry(r, texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

}  // namespace pm::platform::sdl_render
