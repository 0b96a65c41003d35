#pragma once
#include "core/local_date_time.hpp"

namespace pm::platform {

// Monotonic seconds for timing, and the local wall time for dates shown and stored.
class Clock {
  public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double monotonic() const = 0;
    [[nodiscard]] virtual core::LocalDateTime localNow() const = 0;
};

}  // namespace pm::platform
