/*
 * Paints the banner first and then, when there is one, the full-screen card, reading everything it
 * shows from the HouseAds it is given and changing nothing there. SDL paints in call order, so the
 * order of the calls is the stacking order: background, shapes, then text. Each string passes
 * through drawText, which fits it to a box, gets its texture from text_ and copies it to the
 * renderer. Positions are offsets from the boxes that HouseAds supplies, so moving one of those
 * boxes moves what is drawn inside it.
 */
#include "platform/desktop/house_ads_painter.hpp"

#include <cmath>

#include "platform/desktop/sdl_handles.hpp"
#include "platform/desktop/shapes.hpp"

namespace pm::platform::desktop {
namespace {

using engine::Color;

constexpr Color kDim{0, 0, 0, 190};
constexpr Color kBanner{24, 33, 43, 255};
constexpr Color kBannerEdge{42, 53, 66, 255};
constexpr Color kCard{24, 33, 43, 255};
constexpr Color kAccent{255, 107, 61, 255};
constexpr Color kText{244, 246, 248, 255};
constexpr Color kMuted{147, 163, 181, 255};
constexpr Color kTeal{46, 196, 182, 255};
constexpr Color kButton{34, 45, 58, 255};
constexpr Color kButtonPressed{47, 60, 77, 255};

}  // namespace

void HouseAdsPainter::drawText(const std::string& text, int size, bool bold, Color colour,
                               const Box& area, bool center) {
    if (text.empty() || area.h <= 0) return;
    TextSpec request;
    request.text = text;
    request.pixelSize = size;
    request.bold = bold;
    request.wrapWidth = static_cast<int>(area.w);
    request.align = center ? HAlign::Center : HAlign::Left;
    // The casts cut off fractions, so one pixel is added back: an area 89.6 wide is wrapped at 89
    // but may be filled up to 90.
    request.pixelSize = text_.fittingSize(request, static_cast<int>(area.w) + 1,
                                          static_cast<int>(area.h) + 1, center);
    const TextBlock& block = text_.block(request);
    if (!block.texture) return;
    const auto bw = static_cast<float>(block.width);
    const auto bh = static_cast<float>(block.height);
    const float x = center ? area.x + (area.w - bw) / 2 : area.x;
    // Text is centred vertically even when left-aligned: a block 30 high in an area 40 high at y
    // 10 starts at 15.
    const float y = area.y + (area.h - bh) / 2;
    // Whole-pixel positions keep the glyphs from being blurred by resampling.
    const SDL_FRect dst{std::round(x), std::round(y), bw, bh};
    const SDL_Color c = toSdl(colour);
    // Colour and alpha modulation stay set on a texture, so both are set before every copy.
    SDL_SetTextureColorMod(block.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(block.texture, c.a);
    SDL_RenderCopyF(renderer_, block.texture, nullptr, &dst);
}

void HouseAdsPainter::draw(const HouseAds& ads) {
    // A clip rectangle left from earlier drawing would cut the ads off.
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (const auto* card = ads.bannerCard()) {
        const Box b = HouseAds::bannerBox();
        fillRoundRect(renderer_, b, 0, kBanner);
        fillRoundRect(renderer_, {b.x, b.y, b.w, 2, 1, 0}, 0, kBannerEdge);
        fillRoundRect(renderer_, {b.x + 20, b.y + 22, 56, 56, 1, 0}, 14, kAccent);
        drawText("P", 36, true, kText, {b.x + 20, b.y + 22, 56, 56, 1, 0}, true);
        drawText(card->title, 28, true, kText, {b.x + 96, b.y + 10, b.w - 190, 40, 1, 0}, false);
        drawText(card->text, 22, false, kMuted, {b.x + 96, b.y + 48, b.w - 190, 44, 1, 0}, false);
        drawText("Pressmark", 18, false, kMuted, {b.x + b.w - 104, b.y + 10, 90, 24, 1, 0}, true);
    }
    const auto* card = ads.fullScreenCard();
    if (!card) return;
    fillRoundRect(renderer_,
                  {0, 0, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight), 1, 0},
                  0, kDim);
    const Box c = HouseAds::cardBox();
    fillRoundRect(renderer_, c, 32, kCard);
    drawText("From Pressmark", 26, false, kMuted, {c.x + 40, c.y + 50, c.w - 80, 40, 1, 0}, true);
    fillCircle(renderer_, c.centreX(), c.y + 250, 110, kAccent);
    // The 220 square has the circle's centre, c.y + 250, and its diameter, so the letter sits in
    // the middle.
    drawText("P", 140, true, kText, {c.centreX() - 110, c.y + 140, 220, 220, 1, 0}, true);
    drawText(card->title, 56, true, kText, {c.x + 40, c.y + 400, c.w - 80, 140, 1, 0}, true);
    drawText(card->text, 32, false, kText, {c.x + 50, c.y + 540, c.w - 100, 180, 1, 0}, true);

    const Box close = HouseAds::closeBox();
    if (ads.showing() == HouseAds::Showing::Rewarded) {
        const std::string status = ads.rewardEarned()
                                       ? "Reward earned: the watermark is gone"
                                       : "Reward in " + std::to_string(ads.secondsLeft()) + " s";
        // The width leaves a gap before the close button: from c.x + 30 the area ends at close.x -
        // 20.
        drawText(status, 30, true, ads.rewardEarned() ? kTeal : kAccent,
                 {c.x + 30, close.y, close.x - c.x - 50, close.h, 1, 0}, false);
    }
    // This line shares the close button's row, and canClose() decides which of the two is drawn.
    if (ads.showing() == HouseAds::Showing::Interstitial && !ads.canClose())
        drawText("You can close this in a moment", 26, false, kMuted,
                 {c.x + 30, close.y, c.w - 60, close.h, 1, 0}, true);
    if (ads.canClose()) {
        fillRoundRect(renderer_, close, 22, ads.closeHeld() ? kButtonPressed : kButton);
        drawText("Close", 32, true, kText, close.inset(12), true);
    }
}

}  // namespace pm::platform::desktop
