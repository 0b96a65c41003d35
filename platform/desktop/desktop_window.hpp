#pragma once
// The SDL side of the desktop program: video start-up (with the dummy drivers when there is no
// display), the window titled "Pressmark" that keeps 9:16, and the screen target the draw list is
// rasterized into at the window's real pixel size (so text is sharp on a high-density screen),
// letterboxed into the window.
//
// The target persists from frame to frame and is copied whole into the window at each present:
// after SDL_RenderPresent the back buffer's content is undefined (it may be either of two or
// three buffers), so drawing only the changed areas straight into it would show stale pixels.

#include <SDL.h>

#include "platform/desktop/sdl_handles.hpp"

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
    [[nodiscard]] bool software() const { return software_; }

    // Points the renderer at the screen target, made anew at the window's present pixel size
    // when that changed: then true, and everything must be drawn again.
    bool beginDraw();
    // Target pixels per reference pixel.
    [[nodiscard]] float scale() const { return scale_; }
    // Copies the screen target into the window, centred, and shows it.
    void present();
    // A window position (in window coordinates) on the reference screen.
    [[nodiscard]] SDL_FPoint toScreen(float windowX, float windowY) const;

  private:
    [[nodiscard]] SDL_FRect letterbox(float outW, float outH) const;
    WindowPtr window_;
    RendererPtr renderer_;
    SdlTexturePtr target_;
    int targetW_ = 0, targetH_ = 0;
    float scale_ = 1;
    bool software_ = false;
};

}  // namespace pm::platform::desktop
