#pragma once
#include <chrono>

#include "platform/clock.hpp"

namespace pm::platform::desktop {

// Monotonic seconds since the clock was made, and the local time as the system shows it.
class DesktopClock final : public Clock {
  public:
    DesktopClock() : start_(std::chrono::steady_clock::now()) {}
    [[nodiscard]] double monotonic() const override;
    [[nodiscard]] core::LocalDateTime localNow() const override;
    // The steady-clock moment of a monotonic reading, for sleeping until it.
    [[nodiscard]] std::chrono::steady_clock::time_point timePointOf(double monotonic) const;

  private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace pm::platform::desktop
