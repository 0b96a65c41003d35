/*
 * Turns the texts of the four tempo fields into bounded numbers, driven by one table row per
 * field. A text passes three stages in turn: tempoReplacement swaps exact placeholder texts,
 * parseTempo reads the number, and clampTempo pulls it into the row's bounds. No state is kept
 * between them, so the caller carries each result on to the next stage.
 */
#include "core/tempo_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace pm::core {
namespace {

// Whole texts, matched exactly: "0.0" is not listed, so it goes on to be parsed and is raised to
// the lower bound by clampTempo.
constexpr std::array<std::string_view, 5> kUpReplaced{"", ".", "00", "000", "0"};
constexpr std::array<std::string_view, 5> kDownReplaced{"", ".", "0", "00", "000"};
// The pause differs: a zero or empty hold becomes one second, and "." or "00" are not replaced.
constexpr std::array<std::string_view, 2> kPauseReplaced{"", "0"};
constexpr std::array<std::string_view, 4> kAverageReplaced{"", "0", "00", "."};

// The rows must stand in the order of TempoField's enumerators, because tempoFieldRule uses the
// enumerator's value as the index.
const std::array<TempoFieldRule, 4> kRules{{
    {TempoField::Up, kUpReplaced, ".5", 0.5f, ".5", 9.0f, "9"},
    {TempoField::Down, kDownReplaced, ".5", 0.5f, ".5", 9.0f, "9"},
    {TempoField::Pause, kPauseReplaced, "1", 0.5f, ".5", 9.0f, "9"},
    {TempoField::Average, kAverageReplaced, ".5", 0.5f, ".5", 99.0f, "99"},
}};

}  // namespace

const TempoFieldRule& tempoFieldRule(TempoField field) {
    return kRules.at(static_cast<std::size_t>(field));
}

std::optional<std::string_view> tempoReplacement(TempoField field, std::string_view text) {
    const auto& rule = tempoFieldRule(field);
    if (std::find(rule.replaced.begin(), rule.replaced.end(), text) != rule.replaced.end())
        return rule.replacement;
    return std::nullopt;
}

float parseTempo(std::string_view text, const CultureFormats& culture) {
    const std::string separator = culture.decimalSeparator();
    float value = 0;
    // With "," as separator, ".5" is rewritten to ",5" first; a text without a point, such as
    // "0,5", is parsed as it stands.
    if (separator == "." || text.find('.') == std::string_view::npos) {
        value = culture.parseFloat(text);
    } else {
        std::string localized;
        for (const char c : text) {
            if (c == '.')
                localized += separator;
            else
                localized += c;
        }
        value = culture.parseFloat(localized);
    }
    // A length of time is a finite number; "NaN" or "∞" would pass every bound unclamped.
    if (!std::isfinite(value)) throw FormatError("not a finite time: " + std::string(text));
    return value;
}

TempoClamp clampTempo(TempoField field, float value) {
    const auto& rule = tempoFieldRule(field);
    // Strict comparisons, so a value on a bound keeps its own text: for Up, 0.3 gives 0.5 with
    // ".5", while 0.5 comes back without a text.
    if (value < rule.lower) return {rule.lower, rule.lowerText};
    if (value > rule.upper) return {rule.upper, rule.upperText};
    return {value, std::nullopt};
}

std::string tickLabelEvery(float x, const CultureFormats& culture, const MessageCatalog& texts) {
    return fillIn(texts.tr("Metronome ticks every {seconds} seconds"),
                  {{"seconds", culture.formatFloat(x)}});
}

std::string tickLabelHalfway(const MessageCatalog& texts) {
    return texts.tr("Metronome ticks every halfway point");
}

}  // namespace pm::core
