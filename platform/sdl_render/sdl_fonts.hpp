#pragma once
// DejaVu Sans through SDL_ttf, opened at whole pixel sizes on first use, and the font metrics the
// engine lays text out with: a run measured at its size rounded to whole pixels, as it is drawn.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/font_metrics.hpp"
#include "platform/sdl_render/sdl_handles.hpp"

namespace pm::platform::sdl_render {

class SdlFonts final : public engine::FontMetrics {
  public:
    SdlFonts();
    ~SdlFonts() override;
    SdlFonts(const SdlFonts&) = delete;
    SdlFonts& operator=(const SdlFonts&) = delete;

    // Throws std::runtime_error naming the package when the font cannot be opened.
    TTF_Font* font(int pixelSize, bool bold) const;

    [[nodiscard]] float width(std::string_view text, float size, bool bold) const override;
    [[nodiscard]] float lineHeight(float size, bool bold) const override;

  private:
    mutable std::map<std::pair<int, bool>, FontPtr> fonts_;
    // Widths asked for again and again (every frame's damage measures every run).
    struct Key {
        std::string text;
        int size;
        bool bold;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string>{}(k.text) ^ (static_cast<std::size_t>(k.size) << 1) ^
                   (k.bold ? 0x9e3779b9U : 0);
        }
    };
    mutable std::unordered_map<Key, float, KeyHash> widths_;
};

[[nodiscard]] int pixelSizeOf(float size);

}  // namespace pm::platform::sdl_render
