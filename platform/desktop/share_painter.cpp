/*
 * Paints an open share sheet from back to front: a dim layer over the screen, the panel and title,
 * the picture or a notice in its place, the lines of text, then the buttons. The boxes come from
 * the sheet's layout, but the lines inside the text box are stacked by the heights that drawText
 * returns. Named styles decide the looks, and the constants here fill in what a style leaves
 * unset.
 */
#include "platform/desktop/share_painter.hpp"

#include <cmath>

#include "engine/look.hpp"
#include "platform/desktop/shapes.hpp"
#include "platform/desktop/sdl_handles.hpp"

namespace pm::platform::desktop {
namespace {

using engine::Color;
using engine::Style;

// Alpha 170 of 255 lets about a third of the screen behind show through.
constexpr Color kDim{0, 0, 0, 170};
constexpr Color kPanel{24, 33, 43, 255};
constexpr Color kText{244, 246, 248, 255};
constexpr Color kMuted{147, 163, 181, 255};
constexpr Color kLink{46, 196, 182, 255};
constexpr Color kAction{34, 45, 58, 255};
constexpr Color kActionPressed{47, 60, 77, 255};
constexpr Color kPictureBack{14, 20, 27, 255};

}  // namespace

// Returns the height drawn, so that the caller can place the next line below it, or 0 when nothing
// was drawn. A centred text is centred both ways in the area, any other starts at its top left
// corner.
float SharePainter::drawText(const std::string& text, const Style& s, const Box& area,
                             bool center) {
    if (text.empty() || area.h <= 0) return 0;
    TextSpec spec;
    spec.text = text;
    spec.pixelSize = static_cast<int>(std::lround(s.fontSize.value_or(30)));
    spec.bold = s.bold.value_or(false);
    spec.wrapWidth = static_cast<int>(area.w);
    spec.breakWords = true;
    spec.align = center ? HAlign::Center : HAlign::Left;
    // The wanted size must already be in the spec, since fittingSize works from it; its answer
    // then replaces it before the block is made. The casts cut fractions off, and the added 1
    // makes up for that: a width of 100.5 gives a limit of 101.
    spec.pixelSize = text_.fittingSize(spec, static_cast<int>(area.w) + 1,
                                       static_cast<int>(area.h) + 1, center);
    const TextBlock& block = text_.block(spec);
    if (!block.texture) return 0;
    const auto bw = static_cast<float>(block.width);
    const auto bh = static_cast<float>(block.height);
    const float x = center ? area.x + (area.w - bw) / 2 : area.x;
    const float y = center ? area.y + (area.h - bh) / 2 : area.y;
    // Whole-pixel positions and the block's own size keep the glyphs from being blurred by
    // resampling.
    const SDL_FRect dst{std::round(x), std::round(y), bw, bh};
    const SDL_Color c = toSdl(s.foreground.value_or(kText));
    // SDL keeps these modulations on the texture, so they are set before every copy rather than
    // relying on what an earlier draw left there.
    SDL_SetTextureColorMod(block.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(block.texture, c.a);
    SDL_RenderCopyF(renderer_, block.texture, nullptr, &dst);
    return bh;
}

void SharePainter::draw(const engine::StyleSheet& styles, const ShareOverlay& sheet) {
    if (!sheet.isOpen()) return;
    // A clip left by earlier drawing would cut off the dim layer and the panel.
    SDL_RenderSetClipRect(renderer_, nullptr);
    const ShareOverlay::Layout l = sheet.currentLayout();
    fillRoundRect(renderer_,
                  {0, 0, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight), 1, 0},
                  0, kDim);

    const Style panel = engine::namedLook(styles, "shareSheet");
    fillRoundRect(renderer_, l.panel, panel.cornerRadius.value_or(32),
                  panel.background.value_or(kPanel));
    Style title = engine::namedLook(styles, "shareTitle");
    if (!title.fontSize) title.fontSize = 38;
    if (!title.bold) title.bold = true;
    drawText("Share", title, {l.panel.x + 36, l.panel.y + 34, l.panel.w - 72, 60, 1, 0});

    const ShareRequest& r = sheet.request();
    if (const TexturePtr& pic = sheet.picture()) {
        if (SDL_Texture* tex = pictures_.textureOf(pic)) {
            const SDL_FRect dst{l.picture.x, l.picture.y, l.picture.w, l.picture.h};
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        }
    } else {
        fillRoundRect(renderer_, l.picture, 16, kPictureBack);
        Style muted = engine::namedLook(styles, "sharePath");
        if (!muted.foreground) muted.foreground = kMuted;
        drawText("The picture cannot be shown", muted, l.picture, true);
    }

    Box at = l.text;
    const auto line = [&](const std::string& text, const char* look, Color colour, float size,
                          bool bold) {
        Style s = engine::namedLook(styles, look);
        if (!s.foreground) s.foreground = colour;
        if (!s.fontSize) s.fontSize = size;
        if (!s.bold) s.bold = bold;
        const float h = drawText(text, s, at);
        at.y += h + 10;
        at.h = std::max(0.0f, l.text.y + l.text.h - at.y);
    };
    line(r.subject, "shareSubject", kText, 34, true);
    line(r.text, "shareText", kText, 30, false);
    line(r.link, "shareLink", kLink, 28, false);
    line(std::filesystem::absolute(r.file).string(), "sharePath", kMuted, 22, false);

    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        const auto action = ShareOverlay::kActions[i];
        // held() is empty once the pointer has left the button, and an empty optional equals no
        // action, so the button then looks released.
        const bool pressed = sheet.held() == action;
        Style s = engine::namedLook(styles, "shareAction", pressed ? "pressed" : "");
        const Color back = s.background.value_or(pressed ? kActionPressed : kAction);
        fillRoundRect(renderer_, l.buttons[i], s.cornerRadius.value_or(22), back);
        if (!s.fontSize) s.fontSize = 30;
        if (!s.bold) s.bold = true;
        drawText(ShareOverlay::captionOf(action), s, l.buttons[i].inset(12), true);
    }
}

// Belongs after draw in a frame, as draw is what asks both caches for textures.
void SharePainter::endFrame() {
    text_.endFrame();
    pictures_.collect();
}

}  // namespace pm::platform::desktop
