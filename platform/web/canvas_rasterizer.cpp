/*
 * Replays an engine draw list as calls on the page's canvas object. Drawing to the screen and
 * capturing into a texture follow the same order: begin, damage, clear, the commands in list
 * order, end. A capture then reads the pixels back into the caller's texture. The order matters
 * because the canvas side gets the clear colour and the damaged areas before anything is painted.
 */
#include "platform/web/canvas_rasterizer.hpp"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <type_traits>

namespace pm::platform::web {
namespace {

// Colours travel as one 32-bit number, 0xRRGGBBAA.
std::uint32_t packed(const engine::Color& c) {
    // Each channel is widened before its shift, as a plain int would take a red of 0x80 or more
    // into its sign bit. Red 0x12, green 0x34, blue 0x56 and alpha 0x78 give 0x12345678.
    return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
           std::uint32_t{c.a};
}

EM_JS(void, pm_canvas_begin, (double width, double height, std::uint32_t clear, int target),
      { Module.pm.canvas.begin(width, height, clear, target); });
EM_JS(void, pm_canvas_read, (unsigned char* into, int width, int height),
      { Module.pm.canvas.read(into, width, height); });
EM_JS(void, pm_canvas_damage, (double x, double y, double w, double h),
      { Module.pm.canvas.damage(x, y, w, h); });
EM_JS(void, pm_canvas_clear, (), { Module.pm.canvas.clear(); });
EM_JS(void, pm_canvas_end, (), { Module.pm.canvas.end(); });
EM_JS(void, pm_canvas_round_rect,
      (float x, float y, float w, float h, float radius, std::uint32_t fill, std::uint32_t border,
       float borderWidth),
      { Module.pm.canvas.roundRect(x, y, w, h, radius, fill, border, borderWidth); });
EM_JS(void, pm_canvas_image,
      (const void* key, const unsigned char* rgba, int tw, int th, double version, int sx, int sy,
       int sw, int sh, float dx, float dy, float dw, float dh, float rotation, float fill,
       int method, std::uint32_t tint, float radius),
      {
          Module.pm.canvas.image(key, rgba, tw, th, version, sx, sy, sw, sh, dx, dy, dw, dh,
                                 rotation, fill, method, tint, radius);
      });
EM_JS(void, pm_canvas_text,
      (const char* text, float x, float y, float size, int bold, std::uint32_t colour),
      { Module.pm.canvas.text(UTF8ToString(text), x, y, size, bold != 0, colour); });
EM_JS(void, pm_canvas_line,
      (float x0, float y0, float x1, float y1, float width, std::uint32_t colour),
      { Module.pm.canvas.line(x0, y0, x1, y1, width, colour); });
EM_JS(void, pm_canvas_push_clip, (float x, float y, float w, float h),
      { Module.pm.canvas.pushClip(x, y, w, h); });
EM_JS(void, pm_canvas_pop_clip, (), { Module.pm.canvas.popClip(); });

}  // namespace

void CanvasRasterizer::draw(const engine::DrawList& list,
                            std::span<const engine::DrawRect> damage) {
    // The last argument is the target: 0 here for the screen, a packed size in capture().
    pm_canvas_begin(static_cast<double>(list.width), static_cast<double>(list.height),
                    packed(list.clear), 0);
    if (damage.empty())
        pm_canvas_damage(0, 0, static_cast<double>(list.width), static_cast<double>(list.height));
    // Empty rectangles are skipped one by one. The whole-screen fallback above depends on the span
    // being empty, so a span holding only empty rectangles reports no damage at all.
    for (const auto& r : damage)
        if (!r.empty())
            pm_canvas_damage(static_cast<double>(r.x), static_cast<double>(r.y),
                             static_cast<double>(r.w), static_cast<double>(r.h));
    pm_canvas_clear();
    commands(list);
    pm_canvas_end();
}

void CanvasRasterizer::capture(const engine::DrawList& list, Texture& into) {
    // The target size travels in one int, width in the upper 16 bits and height in the lower: 640
    // x 480 becomes 41943520. The height must stay below 65536 or it would spill into the width.
    // The list keeps its own size, which may differ from the texture's.
    pm_canvas_begin(static_cast<double>(list.width), static_cast<double>(list.height),
                    packed(list.clear), into.width << 16 | into.height);
    pm_canvas_damage(0, 0, static_cast<double>(list.width), static_cast<double>(list.height));
    pm_canvas_clear();
    commands(list);
    pm_canvas_end();
    // Reading comes after end(), once the whole list is drawn. The texture's version is left
    // alone, so calling apply() is up to the caller.
    pm_canvas_read(into.rgba.data(), into.width, into.height);
}

void CanvasRasterizer::commands(const engine::DrawList& list) {
    for (const auto& command : list.commands) {
        std::visit(
            [](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // The branches must be `if constexpr`: the lambda is instantiated for each command
                // type, and a plain `if` would not compile where a type lacks the members another
                // branch uses.
                if constexpr (std::is_same_v<T, engine::DrawRoundRect>) {
                    pm_canvas_round_rect(c.box.x, c.box.y, c.box.w, c.box.h, c.radius,
                                         packed(c.fill), packed(c.border), c.borderWidth);
                } else if constexpr (std::is_same_v<T, engine::DrawImage>) {
                    const platform::Texture* t = c.texture.get();
                    // The buffer must hold exactly width * height * 4 bytes, since the page gets
                    // only a pointer and the two sizes. A missing or mismatched texture is passed
                    // as null with size 0, yet the command is still sent.
                    const bool usable = t != nullptr && t->width > 0 && t->height > 0 &&
                                        t->rgba.size() == static_cast<std::size_t>(t->width) *
                                                              static_cast<std::size_t>(t->height) *
                                                              4;
                    // The texture's address serves as the key and the version comes from the
                    // command, not from the texture. As a double the version stays exact up to
                    // 2^53.
                    pm_canvas_image(usable ? t : nullptr, usable ? t->rgba.data() : nullptr,
                                    usable ? t->width : 0, usable ? t->height : 0,
                                    static_cast<double>(c.version), c.srcX, c.srcY, c.srcW, c.srcH,
                                    c.dst.x, c.dst.y, c.dst.w, c.dst.h, c.rotation, c.fill,
                                    static_cast<int>(c.method), packed(c.tint), c.radius);
                } else if constexpr (std::is_same_v<T, engine::DrawText>) {
                    pm_canvas_text(c.text.c_str(), c.x, c.y, c.size, c.bold ? 1 : 0,
                                   packed(c.colour));
                } else if constexpr (std::is_same_v<T, engine::DrawLine>) {
                    pm_canvas_line(c.x0, c.y0, c.x1, c.y1, c.width, packed(c.colour));
                } else if constexpr (std::is_same_v<T, engine::DrawPushClip>) {
                    pm_canvas_push_clip(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
                } else {
                    // Every command type not tested above ends up here, so a new one needs its own
                    // branch before this or it would pop a clip.
                    pm_canvas_pop_clip();
                }
            },
            command);
    }
}

}  // namespace pm::platform::web
