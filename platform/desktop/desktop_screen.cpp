#include "platform/desktop/desktop_screen.hpp"

#include "platform/common/screen_copy.hpp"

namespace pm::platform::desktop {

void DesktopScreen::setResolution(int width, int height, bool /*fullScreen*/) {
    requestedWidth_ = width;
    requestedHeight_ = height;
}

void DesktopScreen::setSleepTimeout(SleepTimeout timeout) {
    sleep_ = timeout;
    if (timeout == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

int DesktopScreen::width() const {
    return kScreenWidth;
}
int DesktopScreen::height() const {
    return kScreenHeight;
}

ScreenRect DesktopScreen::safeArea() const {
    return {0, 0, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)};
}

void DesktopScreen::readPixels(const ScreenRect& rect, Texture& into, int destX, int destY) {
    // The same rules as the headless screen: rect y counted up from the bottom, texture rows top
    // to bottom from destY, what does not fit dropped.
    const Texture shown = capture_ ? capture_() : Texture(kScreenWidth, kScreenHeight);
    copyScreenRect(shown, rect, into, destX, destY);
}

void DesktopScreen::quit() {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = kQuitEvent;
    SDL_PushEvent(&e);
}

}  // namespace pm::platform::desktop
