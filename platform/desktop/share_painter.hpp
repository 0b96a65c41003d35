#pragma once
// Draws the share sheet over the screen: a dimmed app, the panel with the picture, the message
// and the four action buttons. Its looks come from the style sheet ("shareSheet", "shareSubject",
// "shareText", "shareLink", "sharePath", "shareAction" and "shareAction:pressed"), each with a
// fallback of its own, so a scene without them still draws a usable sheet.

#include <SDL.h>

#include "platform/desktop/picture_cache.hpp"
#include "platform/desktop/share_overlay.hpp"
#include "platform/desktop/text_renderer.hpp"
#include "engine/style.hpp"

namespace pm::platform::desktop {

class SharePainter {
  public:
    explicit SharePainter(SDL_Renderer* renderer)
        : renderer_(renderer), text_(renderer), pictures_(renderer) {}

    void draw(const engine::StyleSheet& styles, const ShareOverlay& sheet);
    void endFrame();

  private:
    // Draws `text` from the top of `area` and returns the height it took.
    float drawText(const std::string& text, const engine::Style& s, const Box& area,
                   bool center = false);

    SDL_Renderer* renderer_;
    TextRenderer text_;
    PictureCache pictures_;
};

}  // namespace pm::platform::desktop
