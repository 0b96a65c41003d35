/*
 * Opens fonts when they are first asked for, one per pixel size and weight, and measures text with
 * them for the layout. Float sizes go through pixelSizeOf first, so sizes that round alike share a
 * font and its cached widths. The const methods fill both caches without a lock, so calls must not
 * overlap across threads.
 */
#include "platform/sdl_render/sdl_fonts.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pm::platform::sdl_render {
namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The width cache starts again past this many runs (a stopwatch adds one every frame).
constexpr std::size_t kMaxWidths = 4096;

}  // namespace

// 15.5 gives 16, 2 gives 4 and 1000 gives 400.
int pixelSizeOf(float size) {
    return std::clamp(static_cast<int>(std::lround(size)), 4, 400);
}

SdlFonts::SdlFonts() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

SdlFonts::~SdlFonts() {
    // Fonts must be closed before TTF_Quit, and the members' own destructors would run only after
    // it.
    widths_.clear();
    fonts_.clear();
    TTF_Quit();  // reference-counted by SDL_ttf
}

TTF_Font* SdlFonts::font(int pixelSize, bool bold) const {
    const int size = std::clamp(pixelSize, 4, 400);
    // A failed open leaves the slot empty, so the next call tries again.
    auto& slot = fonts_[{size, bold}];
    if (!slot) {
        const char* path = bold ? kBoldFont : kRegularFont;
        slot.reset(TTF_OpenFont(path, size));
        if (!slot)
            throw std::runtime_error(std::string("cannot open font ") + path + ": " +
                                     TTF_GetError() + " (install fonts-dejavu-core)");
        TTF_SetFontHinting(slot.get(), TTF_HINTING_LIGHT);
    }
    return slot.get();
}

float SdlFonts::width(std::string_view text, float size, bool bold) const {
    if (text.empty()) return 0;
    Key key{std::string(text), pixelSizeOf(size), bold};
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font(key.size, bold), key.text.c_str(), &w, &h);
    // Emptied before the insert, so the map never holds more than kMaxWidths entries.
    if (widths_.size() >= kMaxWidths) widths_.clear();
    widths_.emplace(std::move(key), static_cast<float>(w));
    return static_cast<float>(w);
}

float SdlFonts::lineHeight(float size, bool bold) const {
    return static_cast<float>(TTF_FontLineSkip(font(pixelSizeOf(size), bold)));
}

}  // namespace pm::platform::sdl_render
