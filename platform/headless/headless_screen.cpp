/*
 * Reads back the drawn picture, or a black one of the current size when there is none.
 */
#include "platform/headless/headless_screen.hpp"

#include "platform/common/screen_copy.hpp"

namespace pm::platform::headless {

void HeadlessScreen::readPixels(const ScreenRect& rect, Texture& into, int destX, int destY) {
    const Texture* shown = drawn ? drawn() : nullptr;
    if (shown) {
        copyScreenRect(*shown, rect, into, destX, destY);
        return;
    }
    Texture black(width_, height_);
    // Sets each pixel's fourth byte, alpha, to opaque.
    for (std::size_t i = 3; i < black.rgba.size(); i += 4) black.rgba[i] = 255;
    copyScreenRect(black, rect, into, destX, destY);
}

}  // namespace pm::platform::headless
