#include "platform/web/web_screen.hpp"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/common/screen_copy.hpp"

namespace pm::platform::web {
namespace {

EM_JS(void, pm_close_window, (), { window.close(); });
EM_JS(void, pm_wake_lock, (int on), { Module.pm.screen.wakeLock(on != 0); });

}  // namespace

void WebScreen::setResolution(int width, int height, bool /*fullScreen*/) {
    // The page sizes the canvas to the viewport in the app's shape; nothing to ask of the browser.
    log_.log("screen: resolution " + std::to_string(width) + "x" + std::to_string(height) +
             " asked; the canvas keeps the viewport's size");
}

void WebScreen::setSleepTimeout(SleepTimeout timeout) {
    sleep_ = timeout;
    pm_wake_lock(timeout == SleepTimeout::NeverSleep ? 1 : 0);
}

ScreenRect WebScreen::safeArea() const {
    return {0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight)};
}

void WebScreen::readPixels(const ScreenRect& rect, Texture& into, int destX, int destY) {
    // The same rules as every screen: rect y counted up from the bottom, texture rows top to
    // bottom from destY, what does not fit dropped.
    const Texture shown = capture_ ? capture_() : Texture(kWidth, kHeight);
    copyScreenRect(shown, rect, into, destX, destY);
}

void WebScreen::quit() {
    log_.log("screen: the app asked to quit; the page closes if the browser lets it");
    pm_close_window();
}

}  // namespace pm::platform::web
