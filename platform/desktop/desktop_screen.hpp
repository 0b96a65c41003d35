#pragma once
#include <functional>

#include "platform/desktop/sdl_handles.hpp"
#include "platform/screen.hpp"
#include "platform/texture.hpp"

namespace pm::platform::desktop {

// The phone's screen as the window shows it: always 720 x 1280 reference pixels, all of it safe;
// a resolution the app sets is recorded and the window stays as the user sized it. The sleep
// timeout maps onto the desktop's screensaver. What the app reads back is the last drawn frame in
// reference pixels, whatever the window's pixel size: the front end gives it.
class DesktopScreen final : public Screen {
  public:
    void setCapture(std::function<Texture()> capture) { capture_ = std::move(capture); }

    void setResolution(int width, int height, bool fullScreen) override;
    void setSleepTimeout(SleepTimeout timeout) override;
    [[nodiscard]] SleepTimeout sleepTimeout() const override { return sleep_; }
    [[nodiscard]] int width() const override;
    [[nodiscard]] int height() const override;
    [[nodiscard]] ScreenRect safeArea() const override;
    void readPixels(const ScreenRect& rect, Texture& into, int destX, int destY) override;
    // Posts kQuitEvent: the loop ends after the frame, with no question asked.
    void quit() override;

    // The user event code of a quit the app asked for (code 0 only wakes the loop).
    static constexpr Sint32 kQuitEvent = 1;

  private:
    std::function<Texture()> capture_;
    SleepTimeout sleep_ = SleepTimeout::SystemSetting;
    int requestedWidth_ = kScreenWidth;
    int requestedHeight_ = kScreenHeight;
};

}  // namespace pm::platform::desktop
