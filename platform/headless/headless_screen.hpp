#pragma once
#include <functional>

#include "platform/screen.hpp"

namespace pm::platform::headless {

// The screen as a 720 x 1280 picture in memory. What was drawn comes from `drawn` (the runner
// renders into it when a renderer is built in); otherwise the screen reads back black.
class HeadlessScreen final : public Screen {
  public:
    void setResolution(int width, int height, bool fullScreen) override {
        width_ = width;
        height_ = height;
        fullScreen_ = fullScreen;
    }
    void setSleepTimeout(SleepTimeout timeout) override { sleep_ = timeout; }
    [[nodiscard]] SleepTimeout sleepTimeout() const override { return sleep_; }
    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    [[nodiscard]] ScreenRect safeArea() const override {
        return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    }
    void readPixels(const ScreenRect& rect, Texture& into, int destX, int destY) override;
    void quit() override { ++quits; }
    [[nodiscard]] bool fullScreen() const { return fullScreen_; }
    int quits = 0;  // times the app asked to end

    // Called before a read-back, to get the drawn screen.
    std::function<const Texture*()> drawn;

  private:
    int width_ = 720;
    int height_ = 1280;
    bool fullScreen_ = false;
    SleepTimeout sleep_ = SleepTimeout::SystemSetting;
};

}  // namespace pm::platform::headless
