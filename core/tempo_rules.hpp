#pragma once
// The rules the four tempo fields keep (up, down, pause, average time per push-up), as one table:
// the texts replaced before parsing, their replacement, and the inclusive bounds with the texts
// written back when a value falls outside them.
//
// The fixed texts (".5", "1", "9", "99") are written with a point whatever the culture, so a
// tempo text reads a point as the decimal point as well as the culture's own separator; without
// that, ".5" would be a group separator and a digit in a culture with a decimal comma, and the
// field would hold a text its own handler cannot read.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/culture_formats.hpp"
#include "core/message_catalog.hpp"

namespace pm::core {

enum class TempoField { Up, Down, Pause, Average };

struct TempoFieldRule {
    TempoField field;
    std::span<const std::string_view> replaced;  // exact texts replaced in the first stage
    std::string_view replacement;
    float lower;
    std::string_view lowerText;
    float upper;
    std::string_view upperText;
};

[[nodiscard]] const TempoFieldRule& tempoFieldRule(TempoField field);

// The first stage: the replacement when `text` is exactly one of the replaced texts.
[[nodiscard]] std::optional<std::string_view> tempoReplacement(TempoField field,
                                                               std::string_view text);

// A tempo text as a float: the culture's format, with a point also taken as the decimal point.
// Throws FormatError when it is not a finite number.
[[nodiscard]] float parseTempo(std::string_view text, const CultureFormats& culture);

// The third stage: a value outside the bounds becomes the bound, with the bound's text.
struct TempoClamp {
    float value;
    std::optional<std::string_view> text;  // set when the field's text must become the bound's
};
[[nodiscard]] TempoClamp clampTempo(TempoField field, float value);

// The tick label's two forms. x is the free-mode quarter period, written in the culture's
// general float format.
[[nodiscard]] std::string tickLabelEvery(float x, const CultureFormats& culture,
                                         const MessageCatalog& texts = englishTexts());
[[nodiscard]] std::string tickLabelHalfway(const MessageCatalog& texts = englishTexts());

// The length of a metronome cycle without its extra tenth of a second: up, hold, down.
[[nodiscard]] inline float cycleWithoutExtra(float upTime, float pauseTime) {
    return upTime * 2 + pauseTime;
}

}  // namespace pm::core
