#pragma once
#include "platform/texture.hpp"

namespace pm::platform {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

enum class SleepTimeout { SystemSetting, NeverSleep };

class Screen {
  public:
    virtual ~Screen() = default;
    virtual void setResolution(int width, int height, bool fullScreen) = 0;
    virtual void setSleepTimeout(SleepTimeout timeout) = 0;
    [[nodiscard]] virtual SleepTimeout sleepTimeout() const = 0;
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    [[nodiscard]] virtual ScreenRect safeArea() const = 0;
    // Copies a rectangle of the drawn screen into `into`. The rectangle and (destX, destY) are both
    // counted from the lower-left corner, y up: the rectangle's lower-left pixel lands at
    // (destX, destY) of the texture. What does not fit the texture is dropped. Only valid after
    // the frame has been drawn (routines waiting for the end of the frame).
    virtual void readPixels(const ScreenRect& rect, Texture& into, int destX, int destY) = 0;
    // Ends the app once the current frame is over, as the user asked.
    virtual void quit() = 0;
};

}  // namespace pm::platform
