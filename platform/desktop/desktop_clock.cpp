/*
 * Reads two clocks for two purposes: the steady one, which never goes back, for measuring time,
 * and the system one, which can be reset, for the date and time of day.
 */
#include "platform/desktop/desktop_clock.hpp"

#include <ctime>

namespace pm::platform::desktop {

double DesktopClock::monotonic() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Inverse of monotonic(), cut to whole ticks of the steady clock.
std::chrono::steady_clock::time_point DesktopClock::timePointOf(double monotonic) const {
    return start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(monotonic));
}

core::LocalDateTime DesktopClock::localNow() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(secs);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceSecond).count();
    if (micros < 0) micros = 0;  // to_time_t may round up on some libraries
    // std::tm counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    return {tm.tm_year + 1900,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            tm.tm_sec,
            static_cast<int>(micros % 1'000'000)};
}

}  // namespace pm::platform::desktop
