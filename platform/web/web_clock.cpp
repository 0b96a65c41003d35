/*
 * Counts seconds from the object's construction for monotonic(), and splits the system clock's
 * time into local calendar fields plus microseconds.
 */
#include "platform/web/web_clock.hpp"

#include <emscripten/emscripten.h>

#include <chrono>
#include <ctime>

namespace pm::platform::web {

WebClock::WebClock() : startMillis_(emscripten_get_now()) {}

double WebClock::monotonic() const {
    return (emscripten_get_now() - startMillis_) / 1000.0;
}

core::LocalDateTime WebClock::localNow() const {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                      now - std::chrono::system_clock::from_time_t(secs))
                      .count();
    // The standard lets to_time_t round up as well as cut off; a second rounded up would make the
    // remainder negative, so it counts as 0.
    if (micros < 0) micros = 0;
    return {tm.tm_year + 1900,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            tm.tm_sec,
            static_cast<int>(micros % 1'000'000)};
}

}  // namespace pm::platform::web
