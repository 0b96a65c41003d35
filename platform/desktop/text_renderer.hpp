#pragma once
// Text with SDL_ttf in DejaVu Sans. A text block is laid out (line breaks, tab stops, word wrap,
// per-line alignment), rendered white once and kept as a texture; colour and opacity are applied
// when it is drawn, so one texture serves every colour.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/desktop/sdl_handles.hpp"

namespace pm::platform::desktop {

enum class HAlign { Left, Center, Right };

struct TextSpec {
    std::string text;
    int pixelSize = 32;
    bool bold = false;
    int wrapWidth = 0;  // 0 = no wrapping
    bool breakWords = false;  // cut a word longer than the wrap width (paths in messages)
    int tabStop = 80;
    HAlign align = HAlign::Left;
    auto operator<=>(const TextSpec&) const = default;
};

struct TextBlock {
    SDL_Texture* texture = nullptr;  // nullptr for empty text
    int width = 0;
    int height = 0;
};

class TextRenderer {
  public:
    explicit TextRenderer(SDL_Renderer* renderer);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Kept until unused for a while (see endFrame).
    const TextBlock& block(const TextSpec& spec);
    // The largest pixel size, from spec.pixelSize down to 60 % of it, at which the laid-out text
    // fits maxWidth x maxHeight (wrapping at spec.wrapWidth scaled along); the smallest if none.
    // With preferOneLine, a size down to 75 % that keeps a one-paragraph text on one line wins
    // over a larger size that wraps it (button captions).
    [[nodiscard]] int fittingSize(const TextSpec& spec, int maxWidth, int maxHeight,
                                  bool preferOneLine = false);
    // Width in pixels of one line of text, and the line height.
    [[nodiscard]] int lineWidth(const std::string& text, int pixelSize, bool bold);
    [[nodiscard]] int lineHeight(int pixelSize, bool bold);
    // Drops textures not used for a number of frames.
    void endFrame();
    [[nodiscard]] std::size_t cachedBlocks() const { return blocks_.size(); }

  private:
    TTF_Font* font(int pixelSize, bool bold);
    struct Cached {
        TextBlock block;
        SdlTexturePtr owner;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, FontPtr> fonts_;
    std::map<TextSpec, Cached> blocks_;
    std::map<std::tuple<TextSpec, int, int, bool>, std::pair<int, std::uint64_t>> fits_;
    std::uint64_t frame_ = 0;
};

}  // namespace pm::platform::desktop
