#pragma once
#include <cmath>

#include "platform/clock.hpp"

namespace pm::platform::headless {

// Time that moves only when told. Monotonic time starts at 0; the local wall time is the set
// moment plus the monotonic time in whole microseconds, so spans between calls are exact.
class ManualClock final : public Clock {
  public:
    [[nodiscard]] double monotonic() const override { return t_; }
    [[nodiscard]] core::LocalDateTime localNow() const override {
        return wallBase_.plusMicros(static_cast<std::int64_t>(std::llround(t_ * 1e6)));
    }
    void set(double t) { t_ = t; }
    // Moves the wall clock only: from now on localNow() reads `wall`.
    void setWall(const core::LocalDateTime& wall) {
        wallBase_ = wall.plusMicros(-static_cast<std::int64_t>(std::llround(t_ * 1e6)));
    }

  private:
    double t_ = 0;
    core::LocalDateTime wallBase_{2021, 3, 5, 12, 0, 0, 0};
};

}  // namespace pm::platform::headless
