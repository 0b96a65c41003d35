/*
 * Turns text into cached white textures and finds the size at which a text fits a box. block() and
 * fittingSize() both lay text out with layoutText() and measure with the same fonts, so a size
 * found by one holds when the other renders it. Fonts are opened on first use and kept until
 * destruction, while blocks and fitted sizes carry the frame of their last use. endFrame()
 * advances that frame count and drops stale entries, so it must be called once a frame.
 */
#include "platform/desktop/text_renderer.hpp"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/desktop/text_layout.hpp"

namespace pm::platform::desktop {
namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// A block unused for this many frames is dropped (a stopwatch makes a new text every frame).
constexpr std::uint64_t kKeepFrames = 90;

}  // namespace

// When this throws, the destructor does not run, so a failed TTF_Init() is not paired with a
// TTF_Quit().
TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // Members would otherwise be destroyed after this body, and fonts must be closed before
    // TTF_Quit(). The textures belong to the renderer, so it has to outlive this object.
    blocks_.clear();
    fonts_.clear();
    TTF_Quit();  // reference-counted by SDL_ttf
}

// The font stays owned by fonts_, so callers must not close it. Sizes are clamped before the
// lookup, so requests for 2 and 4 share one entry. A failed open throws and leaves the slot empty,
// and the next call tries again.
TTF_Font* TextRenderer::font(int pixelSize, bool bold) {
    const int size = std::clamp(pixelSize, 4, 400);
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

int TextRenderer::lineWidth(const std::string& text, int pixelSize, bool bold) {
    if (text.empty()) return 0;
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(font(pixelSize, bold), text.c_str(), &w, &h);
    return w;
}

// The distance from one line to the next, which block() also uses to stack lines, so fitted and
// rendered heights agree.
int TextRenderer::lineHeight(int pixelSize, bool bold) {
    return TTF_FontLineSkip(font(pixelSize, bold));
}

// The reference points into the cache: use it within the frame and do not keep it across
// endFrame(), which may destroy the texture.
const TextBlock& TextRenderer::block(const TextSpec& spec) {
    auto it = blocks_.find(spec);
    if (it != blocks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.block;
    }
    Cached cached;
    cached.lastUsed = frame_;
    TTF_Font* f = font(spec.pixelSize, spec.bold);
    const auto measure = [&](const std::string& s) {
        return lineWidth(s, spec.pixelSize, spec.bold);
    };
    const auto lines = layoutText(spec.text, measure, spec.wrapWidth, spec.tabStop, spec.breakWords);
    const int skip = TTF_FontLineSkip(f);
    int width = 0;
    bool anyText = false;
    for (const auto& l : lines) {
        width = std::max(width, l.width);
        anyText = anyText || !l.runs.empty();
    }
    // Empty or blank text has nothing to render, and a surface of zero width is no use. Such a
    // block has a null texture but keeps the height of its lines.
    if (anyText && width > 0) {
        const int height = skip * static_cast<int>(lines.size());
        SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) throw std::runtime_error(std::string("text surface: ") + SDL_GetError());
        // Transparent white rather than transparent black, so that filtering at glyph edges does
        // not mix in a dark fringe.
        SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 0));
        const SDL_Color white{255, 255, 255, 255};
        int y = 0;
        for (const auto& line : lines) {
            int offset = 0;
            // Lines are aligned within the widest line, not the wrap width: in a block 200 wide, a
            // line of 150 starts at 25.
            if (spec.align == HAlign::Center) offset = (width - line.width) / 2;
            if (spec.align == HAlign::Right) offset = width - line.width;
            for (const auto& run : line.runs) {
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(f, run.text.c_str(), white));
                // A run that cannot be rendered is left blank and the rest of the block is still
                // drawn.
                if (!glyphs) continue;
                // Runs do not overlap: copy them as they are so their edges keep their alpha.
                SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
                SDL_Rect dst{offset + run.x, y, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs.get(), nullptr, surface.get(), &dst);
            }
            y += skip;
        }
        cached.owner.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (cached.owner) SDL_SetTextureBlendMode(cached.owner.get(), SDL_BLENDMODE_BLEND);
        // The block holds a plain pointer to the texture that `owner` keeps alive, so both must
        // stay in the same cache entry.
        cached.block = {cached.owner.get(), width, height};
    } else {
        cached.block = {nullptr, 0, skip * static_cast<int>(lines.size())};
    }
    return blocks_.emplace(spec, std::move(cached)).first->second.block;
}

// Tries sizes downwards from the requested one and remembers the answer, because each try lays the
// whole text out again. The result may exceed the limits, since the smallest size is returned
// without a test.
int TextRenderer::fittingSize(const TextSpec& spec, int maxWidth, int maxHeight,
                              bool preferOneLine) {
    const auto key = std::make_tuple(spec, maxWidth, maxHeight, preferOneLine);
    if (auto it = fits_.find(key); it != fits_.end()) {
        it->second.second = frame_;
        return it->second.first;
    }
    const auto fitsAt = [&](int size, int wrapWidth) {
        const auto measure = [&](const std::string& s) { return lineWidth(s, size, spec.bold); };
        const auto lines = layoutText(spec.text, measure, wrapWidth, spec.tabStop, spec.breakWords);
        int width = 0;
        for (const auto& l : lines) width = std::max(width, l.width);
        const int height = lineHeight(size, spec.bold) * static_cast<int>(lines.size());
        return width <= maxWidth && height <= maxHeight;
    };
    // Large sizes fall faster to save tries: 64 is followed by 60 and 57, while anything below 32
    // goes down by 1.
    const auto step = [](int size) { return std::max(1, size / 16); };
    int found = -1;
    // First looks for a size that needs no wrapping, down to three quarters: a request of 30 tries
    // 30 to 22. This way a caption shrinks a little before it breaks into two lines. Text with a
    // line break can never be one line, so it skips this pass.
    if (preferOneLine && spec.text.find('\n') == std::string::npos) {
        const int smallestOneLine = std::max(8, spec.pixelSize * 3 / 4);
        for (int size = spec.pixelSize; size >= smallestOneLine && found < 0; size -= step(size))
            if (fitsAt(size, 0)) found = size;
    }
    // The wrapped pass goes down to six tenths: for 30 it tries 30 to 19, then settles for 18.
    const int smallest = std::max(8, spec.pixelSize * 6 / 10);
    for (int size = spec.pixelSize; size > smallest && found < 0; size -= step(size))
        if (fitsAt(size, spec.wrapWidth)) found = size;
    if (found < 0) found = smallest;
    fits_[key] = {found, frame_};
    return found;
}

void TextRenderer::endFrame() {
    ++frame_;
    for (auto it = fits_.begin(); it != fits_.end();) {
        // An entry goes at the 91st call after its last use. Fitted sizes are aged too, as text
        // that changes every frame adds a new key each time.
        if (frame_ - it->second.second > kKeepFrames)
            it = fits_.erase(it);
        else
            ++it;
    }
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames)
            it = blocks_.erase(it);
        else
            ++it;
    }
}

}  // namespace pm::platform::desktop
