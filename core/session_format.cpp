#include "core/session_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pm::core {

std::string countdownStart(const MessageCatalog& texts) {
    return texts.tr("In") + "\n";
}

std::string countdownGo(const MessageCatalog& texts) {
    return "\n" + texts.tr("GO!");
}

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

// The session's own texts keep "Pushups" for every count, one included; a language whose
// singular differs has it through the plural forms.
std::string pushupCounterText(std::int32_t count, const MessageCatalog& texts) {
    const std::string n = std::to_string(count);
    return fillIn(texts.tr("{n} Pushups", "{n} Pushups", countShownIn(n)), {{"n", n}});
}

std::string elapsedText(TimeSpan span, const MessageCatalog& texts) {
    return fillIn(texts.tr("Time Elapsed:\n{minutes} minutes\n{seconds} seconds"),
                  {{"minutes", std::to_string(span.minutesComponent())},
                   {"seconds", std::to_string(span.secondsComponent())}});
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

std::string averageText(float average, const CultureFormats& culture, const MessageCatalog& texts) {
    return fillIn(texts.tr("Average Time Per Pushup:\n{average} seconds"),
                  {{"average", culture.formatFloat(average)}});
}

bool isZeroCountText(std::string_view text) {
    return text == "0" || text == "00" || text == "000" || text == "0000";
}

}  // namespace pm::core
