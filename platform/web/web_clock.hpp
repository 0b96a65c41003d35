#pragma once
// Time in a browser: performance.now() (through emscripten) for the monotonic seconds, and the
// C library's local time, which emscripten takes from the page's Date and so its time zone.

#include "platform/clock.hpp"

namespace pm::platform::web {

class WebClock final : public Clock {
  public:
    WebClock();
    [[nodiscard]] double monotonic() const override;
    [[nodiscard]] core::LocalDateTime localNow() const override;

  private:
    double startMillis_;
};

}  // namespace pm::platform::web
