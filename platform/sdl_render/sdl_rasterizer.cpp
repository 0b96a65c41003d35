/*
 * Replays a draw list through an SDL renderer, one area at a time: each area is clipped, cleared
 * and then given the commands that reach it. draw stores the scale that clipTo and the drawing
 * methods use to turn reference pixels into target pixels. Text and picture textures are kept
 * between frames, and the caller ends each frame with endFrame, which ages the texts and drops
 * what is no longer needed.
 */
#include "platform/sdl_render/sdl_rasterizer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/damage.hpp"
#include "platform/sdl_render/shapes.hpp"

namespace pm::platform::sdl_render {
namespace {

using engine::DrawRect;

// A text texture unused for this many frames is dropped (a stopwatch makes a new text every
// frame).
constexpr std::uint64_t kKeepFrames = 90;

SDL_Color sdlColour(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

// The renderer and the fonts are borrowed, so both must outlive this object; the cached textures
// belong to that renderer.
SdlRasterizer::SdlRasterizer(SDL_Renderer* renderer, const SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts), pictures_(renderer) {}

void SdlRasterizer::endFrame() {
    ++frame_;
    // A text last drawn at frame 10 survives the count of 100 (an age of 90) and goes at 101.
    std::erase_if(texts_, [&](const auto& e) { return frame_ - e.second.lastUsed > kKeepFrames; });
    pictures_.collect();
}

void SdlRasterizer::drawAll(const engine::DrawList& list, float scale) {
    draw(list, scale, {{0, 0, list.width, list.height}});
}

void SdlRasterizer::draw(const engine::DrawList& list, float scale,
                         const std::vector<DrawRect>& areas) {
    scale_ = scale;
    for (const auto& a : areas) drawArea(list, a);
    // The clip is renderer state, so it is lifted here or it would cut off whatever the caller
    // draws next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Rounds outwards, so a pixel the rectangle only partly covers is still drawn: x 10 and width 5 at
// scale 1.5 span 15 to 22.5, which gives pixels 15 up to 23. An empty result leaves the previous
// clip in force.
bool SdlRasterizer::clipTo(const DrawRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x * scale_));
    const int y0 = static_cast<int>(std::floor(r.y * scale_));
    const int x1 = static_cast<int>(std::ceil((r.x + r.w) * scale_));
    const int y1 = static_cast<int>(std::ceil((r.y + r.h) * scale_));
    if (x1 <= x0 || y1 <= y0) return false;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
    return true;
}

void SdlRasterizer::drawArea(const engine::DrawList& list, const DrawRect& area) {
    if (!clipTo(area)) return;
    // Without blending the clear colour replaces the old pixels, so nothing of the last frame
    // shows through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, list.clear.r, list.clear.g, list.clear.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);  // the clip bounds it
    // The bottom entry is the area itself and is never popped, so no pushed clip can let drawing
    // out of it. Each push is cut to the one below.
    std::vector<DrawRect> clips{area};
    DrawRect clipSet = area;
    for (const auto& c : list.commands) {
        if (const auto* push = std::get_if<engine::DrawPushClip>(&c)) {
            clips.push_back(engine::intersect(clips.back(), push->rect));
            continue;
        }
        if (std::holds_alternative<engine::DrawPopClip>(c)) {
            if (clips.size() > 1) clips.pop_back();
            continue;
        }
        const DrawRect& clip = clips.back();
        if (clip.empty()) continue;
        // What cannot reach this area costs nothing.
        if (engine::intersect(clip, engine::boundsOf(c, fonts_)).empty()) continue;
        // The SDL clip changes only when a command is about to draw under a different one; clipSet
        // mirrors what the renderer has, so pushes and pops with nothing drawn between them cost
        // no SDL call.
        if (!(clip == clipSet)) {
            if (!clipTo(clip)) continue;
            clipSet = clip;
        }
        std::visit(
            [&](const auto& cmd) {
                using T = std::decay_t<decltype(cmd)>;
                if constexpr (std::is_same_v<T, engine::DrawRoundRect>)
                    roundRect(cmd);
                else if constexpr (std::is_same_v<T, engine::DrawImage>)
                    image(cmd);
                else if constexpr (std::is_same_v<T, engine::DrawText>)
                    text(cmd);
                else if constexpr (std::is_same_v<T, engine::DrawLine>)
                    line(cmd);
            },
            c);
    }
}

void SdlRasterizer::roundRect(const engine::DrawRoundRect& c) {
    const float k = scale_;
    const engine::Box b{c.box.x * k, c.box.y * k, c.box.w * k, c.box.h * k, 1, 0};
    if (c.fill.a > 0) fillRoundRect(renderer_, b, c.radius * k, c.fill);
    if (c.border.a > 0 && c.borderWidth > 0)
        strokeRoundRect(renderer_, b, c.radius * k, c.borderWidth * k, c.border);
}

void SdlRasterizer::line(const engine::DrawLine& c) {
    const float k = scale_;
    thickLine(renderer_, c.x0 * k, c.y0 * k, c.x1 * k, c.y1 * k, c.width * k, c.colour);
}

// Returns the cached picture of a run, rendering it on first use. A run that could not be rendered
// is cached too, without a texture, and gives nullptr until endFrame drops it. The pointer stays
// good while other runs are added, since map entries do not move, but not past the endFrame that
// erases it.
const SdlRasterizer::TextTexture* SdlRasterizer::textTexture(const std::string& text, int pixelSize,
                                                             bool bold) {
    auto key = std::make_tuple(text, pixelSize, bold);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTexture t;
        // Drawn in white, so that the colour set at drawing time comes out exactly and one texture
        // serves every colour.
        SurfacePtr glyphs(TTF_RenderUTF8_Blended(fonts_.font(pixelSize, bold), text.c_str(),
                                                 {255, 255, 255, 255}));
        if (glyphs) {
            t.texture.reset(SDL_CreateTextureFromSurface(renderer_, glyphs.get()));
            if (t.texture) SDL_SetTextureBlendMode(t.texture.get(), SDL_BLENDMODE_BLEND);
            t.width = glyphs->w;
            t.height = glyphs->h;
        }
        it = texts_.emplace(std::move(key), std::move(t)).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

void SdlRasterizer::text(const engine::DrawText& c) {
    if (c.text.empty() || c.colour.a == 0) return;
    // The scale goes into the font size, not into stretching: size 20 at scale 1.5 is rendered at
    // 30 pixels and copied one to one, at a whole-pixel position to stay sharp.
    const TextTexture* t = textTexture(c.text, pixelSizeOf(c.size * scale_), c.bold);
    if (!t) return;
    // Set on every draw, as the texture may still carry the colour of another command with the
    // same text.
    SDL_SetTextureColorMod(t->texture.get(), c.colour.r, c.colour.g, c.colour.b);
    SDL_SetTextureAlphaMod(t->texture.get(), c.colour.a);
    const SDL_FRect dst{std::round(c.x * scale_), std::round(c.y * scale_),
                        static_cast<float>(t->width), static_cast<float>(t->height)};
    SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &dst);
}

void SdlRasterizer::image(const engine::DrawImage& c) {
    const float k = scale_;
    const float fill = std::min(c.fill, 1.0f);
    if (fill <= 0) return;
    const SDL_FRect dst{c.dst.x * k, c.dst.y * k, c.dst.w * k, c.dst.h * k};
    // Also null when the texture is empty or its upload failed; the tint is then drawn alone.
    SDL_Texture* tex = c.texture ? pictures_.textureOf(c.texture) : nullptr;
    if (!tex) {
        // A solid picture: its tint, with round corners.
        if (c.method == engine::DrawFill::Radial && fill < 1) {
            texturedPie(renderer_, nullptr, {0, 0, 1, 1}, 1, 1, dst, fill, c.rotation,
                        sdlColour(c.tint));
            return;
        }
        engine::Box part{dst.x, dst.y, dst.w, dst.h, 1, 0};
        if (c.method == engine::DrawFill::Horizontal) {
            part.w = dst.w * fill;
        } else {
            // Keeps the bottom edge in place: y 100, height 200 and fill 0.25 give a part 50 high
            // at y 250.
            part.h = dst.h * fill;
            part.y = dst.y + dst.h - part.h;
        }
        fillRoundRect(renderer_, part, c.radius * k, c.tint);
        return;
    }
    SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
    // An empty source rectangle stands for the whole texture.
    if (src.w <= 0 || src.h <= 0) src = {0, 0, c.texture->width, c.texture->height};
    SDL_SetTextureColorMod(tex, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(tex, c.tint.a);
    if (fill < 1 && c.method == engine::DrawFill::Radial) {
        // SDL's geometry drawing ignores the texture's colour and alpha mods and takes colour from
        // the vertices, so the tint is passed again.
        texturedPie(renderer_, tex, src, c.texture->width, c.texture->height, dst, fill, c.rotation,
                    sdlColour(c.tint));
        return;
    }
    SDL_Rect srcPart = src;
    SDL_FRect dstPart = dst;
    // Source and target are cut by the same share, so the picture is uncovered, not squeezed: 64
    // source rows at fill 0.25 leave 16, starting at row 48 of the source.
    if (fill < 1) {
        if (c.method == engine::DrawFill::Horizontal) {
            // Drains from the right: the left part stays.
            srcPart.w = static_cast<int>(std::lround(static_cast<float>(src.w) * fill));
            dstPart.w = dst.w * fill;
        } else {
            // Drains from the top: the bottom part stays.
            srcPart.h = static_cast<int>(std::lround(static_cast<float>(src.h) * fill));
            srcPart.y = src.y + src.h - srcPart.h;
            dstPart.h = dst.h * fill;
            dstPart.y = dst.y + dst.h - dstPart.h;
        }
        // A sliver can round to no source pixels at all: 10 wide at fill 0.04 is 0.4, so 0.
        if (srcPart.w <= 0 || srcPart.h <= 0) return;
    }
    if (std::fmod(c.rotation, 360.0f) == 0.0f) {
        // The software renderer's turning path is slow even for no turn at all.
        SDL_RenderCopyF(renderer_, tex, &srcPart, &dstPart);
        return;
    }
    // Turned about the centre of the whole picture, not of the part shown.
    const SDL_FPoint centre{dst.x + dst.w / 2 - dstPart.x, dst.y + dst.h / 2 - dstPart.y};
    // SDL turns clockwise for positive angles, hence the minus. The centre counts from the corner
    // of the part and may lie outside it: a picture 200 high at fill 0.25 has its part at y 150,
    // so the centre is at -50.
    SDL_RenderCopyExF(renderer_, tex, &srcPart, &dstPart, -static_cast<double>(c.rotation), &centre,
                      SDL_FLIP_NONE);
}

}  // namespace pm::platform::sdl_render
