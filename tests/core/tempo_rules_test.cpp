/*
 * Runs typed tempo texts through the same three steps, replacement, parsing and clamping, and
 * checks both the text left in the field and its value. One table covers the four fields with a
 * decimal point; further tests cover texts that fail to parse, a decimal comma culture and the
 * metronome's labels.
 */
#include "core/tempo_rules.hpp"

#include <gtest/gtest.h>

#include "fake_culture.hpp"

namespace pm::core {
namespace {

using testing::FakeCulture;

// The three stages a tempo field's handler runs on a typed text: the text the field ends with
// and the value it gives.
struct Outcome {
    std::string text;
    float value;
};
// The order matters: replacement comes first because an empty text or a lone point could not be
// parsed, and clamping comes last because it needs the number. For Up, "0000" is not replaced,
// parses to 0 and is clamped to 0.5 with the text ".5". A FormatError from the parse passes
// through to the caller.
Outcome check(TempoField field, std::string text, const CultureFormats& culture) {
    if (const auto replacement = tempoReplacement(field, text)) text = *replacement;
    const auto clamped = clampTempo(field, parseTempo(text, culture));
    // The clamp gives a text only when it changes the field, so an in-range "0.5" stays as typed
    // and is not rewritten to ".5".
    if (clamped.text) text = *clamped.text;
    return {text, clamped.value};
}

struct Case {
    TempoField field;
    const char* typed;
    const char* text;
    float value;
};

// Each row holds the field, the typed text, the text left behind and the value. The fields differ
// in what they replace: an empty Pause becomes "1" where the others become ".5", and Average alone
// reaches 99, so "12" stays there but becomes "9" for Down.
const Case kCases[] = {
    // Up and down: empty, a point and zeros become ".5"; the bounds 0.5 and 9 are kept as typed.
    {TempoField::Up, "", ".5", 0.5f},
    {TempoField::Up, ".", ".5", 0.5f},
    {TempoField::Up, "0", ".5", 0.5f},
    {TempoField::Up, "00", ".5", 0.5f},
    {TempoField::Up, "000", ".5", 0.5f},
    {TempoField::Up, "0000", ".5", 0.5f},  // not listed: parsed, then clamped
    {TempoField::Up, "0.3", ".5", 0.5f},
    {TempoField::Up, "0.5", "0.5", 0.5f},
    {TempoField::Up, "1", "1", 1.0f},
    {TempoField::Up, "0.7", "0.7", 0.7f},
    {TempoField::Up, "9", "9", 9.0f},
    {TempoField::Up, "9.5", "9", 9.0f},
    {TempoField::Up, "-2", ".5", 0.5f},
    {TempoField::Down, "", ".5", 0.5f},
    {TempoField::Down, "000", ".5", 0.5f},
    {TempoField::Down, "12", "9", 9.0f},
    {TempoField::Down, "0.3", ".5", 0.5f},
    {TempoField::Down, "2.25", "2.25", 2.25f},
    // The pause: empty or "0" becomes "1"; "00" is parsed as zero and clamped to ".5".
    {TempoField::Pause, "", "1", 1.0f},
    {TempoField::Pause, "0", "1", 1.0f},
    {TempoField::Pause, "00", ".5", 0.5f},
    {TempoField::Pause, "0.2", ".5", 0.5f},
    {TempoField::Pause, "15", "9", 9.0f},
    {TempoField::Pause, "0.5", "0.5", 0.5f},
    // The average: up to 99.
    {TempoField::Average, "", ".5", 0.5f},
    {TempoField::Average, "0", ".5", 0.5f},
    {TempoField::Average, "00", ".5", 0.5f},
    {TempoField::Average, ".", ".5", 0.5f},
    {TempoField::Average, "000", ".5", 0.5f},
    {TempoField::Average, "150", "99", 99.0f},
    {TempoField::Average, "99", "99", 99.0f},
    {TempoField::Average, "12", "12", 12.0f},
    {TempoField::Average, "0.1", ".5", 0.5f},
};

TEST(TempoFields, ReplaceThenParseThenClamp) {
    const FakeCulture culture;
    for (const auto& c : kCases) {
        const auto out = check(c.field, c.typed, culture);
        // The enum has no stream output of its own, so a failure prints its number.
        EXPECT_EQ(out.text, c.text)
            << "field " << static_cast<int>(c.field) << " typed '" << c.typed << "'";
        EXPECT_FLOAT_EQ(out.value, c.value) << "typed '" << c.typed << "'";
    }
}

TEST(TempoFields, TextsThatAreNotNumbersFailAtTheParse) {
    const FakeCulture culture;
    struct Bad {
        TempoField field;
        const char* typed;
    };
    // A lone point fails for Pause only because that field has no replacement for it; Up and
    // Average turn it into ".5". "inf" has to fail at the parse, or the clamp would turn it into
    // 99.
    const Bad cases[] = {{TempoField::Up, "abc"},    {TempoField::Up, "-"},
                         {TempoField::Pause, "."},   {TempoField::Down, "1..5"},
                         {TempoField::Average, "x"}, {TempoField::Average, "inf"}};
    for (const auto& c : cases)
        EXPECT_THROW((void)check(c.field, c.typed, culture), FormatError) << c.typed;
}

TEST(TempoFields, ADecimalCommaCultureReadsItsOwnTextsAndTheFixedOnes) {
    const FakeCulture comma(',');
    EXPECT_FLOAT_EQ(parseTempo("0,7", comma), 0.7f);
    // Replacement and clamping write ".5" whatever the culture, so a comma culture must read the
    // point as well, or the field's own text would fail when parsed again.
    EXPECT_FLOAT_EQ(parseTempo(".5", comma), 0.5f);
    EXPECT_FLOAT_EQ(parseTempo("1.5", comma), 1.5f);
    EXPECT_FLOAT_EQ(parseTempo("99", comma), 99.0f);
    EXPECT_EQ(check(TempoField::Up, "0,3", comma).text, ".5");
    // An in-range text keeps the comma it was typed with.
    EXPECT_EQ(check(TempoField::Up, "2,5", comma).text, "2,5");
    // Either sign may mark the decimals, but not both in one text.
    EXPECT_THROW((void)parseTempo("1,5.5", comma), FormatError);
}

TEST(TickLabel, GivesTheQuarterPeriodInTheCulturesFormat) {
    // The caller passes the quarter already worked out: a 3-second cycle gives 3 * 0.25 = 0.75,
    // and 99 seconds gives 24.75.
    EXPECT_EQ(tickLabelEvery(3.0f * 0.25f, FakeCulture()), "Metronome ticks every 0.75 seconds");
    EXPECT_EQ(tickLabelEvery(99.0f * 0.25f, FakeCulture()), "Metronome ticks every 24.75 seconds");
    EXPECT_EQ(tickLabelEvery(0.75f, FakeCulture(',')), "Metronome ticks every 0,75 seconds");
    EXPECT_EQ(tickLabelHalfway(), "Metronome ticks every halfway point");
    // Up 1 and pause 1 make a 3-second cycle before its extra tenth.
    EXPECT_FLOAT_EQ(cycleWithoutExtra(1.0f, 1.0f), 3.0f);
}

}  // namespace
}  // namespace pm::core
