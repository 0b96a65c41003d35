#pragma once
// The texts a session shows, and the average time per push-up it measures.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/culture_formats.hpp"
#include "core/local_date_time.hpp"
#include "core/message_catalog.hpp"

namespace pm::core {

// The countdown text: "In\n", then "3...", "2...", "1..." appended in turn, then "\nGO!".
[[nodiscard]] std::string countdownStart(const MessageCatalog& texts = englishTexts());
[[nodiscard]] std::string countdownGo(const MessageCatalog& texts = englishTexts());
[[nodiscard]] std::string countdownStep(std::int32_t stepsLeft);
inline constexpr int kCountdownSteps = 3;

// The stopwatch, "mm\:ss\.fff": minutes and seconds components as two digits, milliseconds cut
// (not rounded) to three; hours are not shown.
[[nodiscard]] std::string stopwatchText(TimeSpan span);
inline constexpr std::string_view kStopwatchZero = "00:00.000";

// "12 Pushups"
[[nodiscard]] std::string pushupCounterText(std::int32_t count,
                                            const MessageCatalog& texts = englishTexts());

// "Time Elapsed:\n2 minutes\n5 seconds": components without leading zeros, hours not shown.
[[nodiscard]] std::string elapsedText(TimeSpan span, const MessageCatalog& texts = englishTexts());

// The span's total seconds over the count, rounded to 2 places with halves to the even
// neighbour. Nothing when the quotient is not a finite positive number (a count of 0 or less):
// such a value would be shown as nonsense and, once stored, become the free-mode period.
[[nodiscard]] std::optional<float> averagePerPushup(TimeSpan span, double count);
// Rounds to 2 decimal places, halves to even (2.125 -> 2.12, 2.135 -> 2.14).
[[nodiscard]] double roundHalfEven2(double value);

// "Average Time Per Pushup:\n" + the average in the culture's general format + " seconds".
[[nodiscard]] std::string averageText(float average, const CultureFormats& culture,
                                      const MessageCatalog& texts = englishTexts());

// The count field's texts that mean "no push-up" and become "1"; the texts at which plus and
// minus stop (compared as texts).
[[nodiscard]] bool isZeroCountText(std::string_view text);
inline constexpr std::string_view kCountFieldMax = "9999";
inline constexpr std::string_view kCountFieldMin = "1";

// The free-mode swing's step: pi/100 in single precision, 100 steps per counting period.
inline constexpr float kSwingStep = 0.03141593f;

}  // namespace pm::core
