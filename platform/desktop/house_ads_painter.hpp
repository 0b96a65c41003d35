#pragma once
// Draws the house ads over the screen: the banner card along the bottom, and a full-screen card
// over a dimmed app with its close control (the interstitial's after 2 s) or its countdown.

#include <SDL.h>

#include <string>

#include "platform/desktop/house_ads.hpp"
#include "platform/desktop/text_renderer.hpp"
#include "engine/style.hpp"

namespace pm::platform::desktop {

class HouseAdsPainter {
  public:
    explicit HouseAdsPainter(SDL_Renderer* renderer) : renderer_(renderer), text_(renderer) {}

    void draw(const HouseAds& ads);
    void endFrame() { text_.endFrame(); }

  private:
    void drawText(const std::string& text, int size, bool bold, engine::Color colour,
                  const Box& area, bool center);

    SDL_Renderer* renderer_;
    TextRenderer text_;
};

}  // namespace pm::platform::desktop
