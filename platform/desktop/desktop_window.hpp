#pragma once
// The SDL side of the desktop program: video start-up (with the dummy drivers when there is no
// display), the window titled "Pressmark" that keeps 9:16, and the 720 x 1280 render target the
// scene is drawn into, scaled and letterboxed into the window.

#include <SDL.h>

#include "platform/desktop/sdl_handles.hpp"
#include "platform/texture.hpp"

namespace pm::platform::desktop {

// The application id: the launcher's and the metadata's name, the icon's and the window's class.
inline constexpr const char* kAppId = "org.pressmark.Pressmark";

// Starts SDL's video and events. Without $DISPLAY and $WAYLAND_DISPLAY it picks the dummy video
// and audio drivers first (unless the environment already names drivers).
class SdlVideo {
  public:
    SdlVideo();
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
    [[nodiscard]] bool headless() const { return headless_; }

  private:
    bool headless_ = false;
};

// The window's size at start: on a landscape display a 9:16 window as tall as it allows; on a
// portrait one (a phone) the whole usable area, maximized; without a display half the screen.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    bool maximized = false;
};
[[nodiscard]] WindowPlacement initialPlacement(const SDL_Rect* usable);

class DesktopWindow {
  public:
    explicit DesktopWindow(const SdlVideo& video);

    // The smallest window the portrait screen is still usable in.
    static constexpr int kMinimumWidth = 270;
    static constexpr int kMinimumHeight = 480;

    [[nodiscard]] SDL_Window* window() const { return window_.get(); }
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_.get(); }
    [[nodiscard]] SDL_Texture* target() const { return target_.get(); }
    [[nodiscard]] bool software() const { return software_; }

    // Points the renderer at the screen target.
    void beginDraw();
    // Copies the screen target into the window, scaled to fit and centred, and shows it.
    void present();
    // A window position (in window coordinates) on the reference screen.
    [[nodiscard]] SDL_FPoint toScreen(float windowX, float windowY) const;
    // A rectangle of the drawn screen (y down) as RGBA.
    [[nodiscard]] Texture readScreen(const SDL_Rect& rect) const;

  private:
    [[nodiscard]] SDL_FRect letterbox(float outW, float outH) const;
    WindowPtr window_;
    RendererPtr renderer_;
    SdlTexturePtr target_;
    bool software_ = false;
};

}  // namespace pm::platform::desktop
