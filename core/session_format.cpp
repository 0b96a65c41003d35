#include "core/session_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pm::core {

std::string countdownStep(std::int32_t stepsLeft) {
    return std::to_string(stepsLeft) + "...";
}

std::string stopwatchText(TimeSpan span) {
    // A custom time-span pattern shows the components without their sign. Room for any int, so
    // no build can think the text cut short.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d.%03d", std::abs(span.minutesComponent()),
                  std::abs(span.secondsComponent()), std::abs(span.millisecondsComponent()));
    return buf;
}

std::string pushupCounterText(std::int32_t count) {
    return std::to_string(count) + " Pushups";
}

std::string elapsedText(TimeSpan span) {
    return "Time Elapsed:\n" + std::to_string(span.minutesComponent()) + " minutes\n" +
           std::to_string(span.secondsComponent()) + " seconds";
}

double roundHalfEven2(double value) {
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return std::nearbyint(value * 100.0) / 100.0;
}

std::optional<float> averagePerPushup(TimeSpan span, double count) {
    const double quotient = span.totalSeconds() / count;
    if (!std::isfinite(quotient) || quotient <= 0) return std::nullopt;
    return static_cast<float>(roundHalfEven2(quotient));
}

std::string averageText(float average, const CultureFormats& culture) {
    return "Average Time Per Pushup:\n" + culture.formatFloat(average) + " seconds";
}

bool isZeroCountText(std::string_view text) {
    return text == "0" || text == "00" || text == "000" || text == "0000";
}

}  // namespace pm::core
