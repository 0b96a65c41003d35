#pragma once
// The screen in a browser: the canvas (720 x 1280 reference pixels, drawn at the device's pixel
// ratio), the Screen Wake Lock while the app asks the screen never to sleep. What the app reads
// back is the last painted scene drawn off screen at reference pixels: the front end gives it.

#include <functional>

#include "platform/debug_log.hpp"
#include "platform/screen.hpp"

namespace pm::platform::web {

class WebScreen final : public Screen {
  public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;
    explicit WebScreen(DebugLog& log) : log_(log) {}
    void setCapture(std::function<Texture()> capture) { capture_ = std::move(capture); }

    void setResolution(int width, int height, bool fullScreen) override;
    void setSleepTimeout(SleepTimeout timeout) override;
    [[nodiscard]] SleepTimeout sleepTimeout() const override { return sleep_; }
    [[nodiscard]] int width() const override { return kWidth; }
    [[nodiscard]] int height() const override { return kHeight; }
    [[nodiscard]] ScreenRect safeArea() const override;
    void readPixels(const ScreenRect& rect, Texture& into, int destX, int destY) override;
    // A page cannot end itself; an installed app's window closes, a tab stays as it is.
    void quit() override;

  private:
    DebugLog& log_;
    std::function<Texture()> capture_;
    SleepTimeout sleep_ = SleepTimeout::SystemSetting;
};

}  // namespace pm::platform::web
