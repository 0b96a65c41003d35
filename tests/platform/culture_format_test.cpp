/*
 * Checks the texts that cultures produce for floats and integers, and that those texts can be read
 * back. The float table is shared by two tests: one compares the texts, the other parses each text
 * and formats the result again. Integers are written both plain and with the culture's group
 * separators, and grouped texts are parsed back as well.
 */
#include <gtest/gtest.h>

#include <limits>

#include "cultures.hpp"

namespace pm::platform {
namespace {

using test::culture;

struct FloatText {
    const char* culture;
    float value;
    const char* text;
};

// Floats show at most seven significant digits. From 1E+07 upwards and below 0.0001 the text turns
// to an exponent of at least two digits: 9999999 stays as it is, 12345678 rounds to 1.234568E+07,
// and 0.00001 becomes 1E-05.
const std::vector<FloatText> kFloatTexts = {
    {"en-US", 3.0f, "3"},
    {"en-US", 0.75f, "0.75"},
    {"en-US", 2.5f, "2.5"},
    {"en-US", 24.75f, "24.75"},
    {"en-US", 0.1f, "0.1"},
    {"en-US", 1e8f, "1E+08"},
    {"en-US", 1234567.0f, "1234567"},
    {"en-US", 12345678.0f, "1.234568E+07"},
    {"en-US", -2.5f, "-2.5"},
    {"en-US", 1.0f / 3.0f, "0.3333333"},
    {"en-US", 123456.7f, "123456.7"},
    {"en-US", 0.0001f, "0.0001"},
    {"en-US", 0.00001f, "1E-05"},
    {"en-US", 1.5e-10f, "1.5E-10"},
    {"en-US", 9999999.0f, "9999999"},
    {"en-US", 0.0f, "0"},
    {"de-DE", 0.75f, "0,75"},
    {"de-DE", -1.5f, "-1,5"},
    {"de-DE", 12345678.0f, "1,234568E+07"},
    {"fr-FR", 2.5f, "2,5"},
    {"sv-SE", -2.5f, "\u22122,5"},
};

TEST(CultureFormatFloat, Table) {
    for (const auto& c : kFloatTexts)
        EXPECT_EQ(culture(c.culture).formatFloat(c.value), c.text) << c.culture << " " << c.value;
}

TEST(CultureFormatFloat, SpecialValues) {
    const auto& en = culture("en-US");
    // Negative zero loses its sign in the text.
    EXPECT_EQ(en.formatFloat(-0.0f), "0");
    EXPECT_EQ(en.formatFloat(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(en.formatFloat(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(en.formatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
}

// What the app writes into a field it later reads back in the same culture.
TEST(CultureFormatFloat, TextsParseBackToTheSevenDigitValue) {
    for (const auto& c : kFloatTexts) {
        const auto& formats = culture(c.culture);
        const float back = formats.parseFloat(formats.formatFloat(c.value));
        // Texts are compared, not floats, because rounding loses digits: 12345678 is written as
        // 1.234568E+07 and reads back as 12345680, which gives the same text again.
        EXPECT_EQ(formats.formatFloat(back), c.text) << c.culture << " " << c.text;
    }
}

// An integer in both forms. Zero is the special case: its grouped text is empty.
struct IntText {
    const char* culture;
    std::int64_t value;
    const char* plain;
    const char* grouped;
};

TEST(CultureFormatInt, PlainAndGroupedTable) {
    // The smallest 64-bit value has no positive counterpart, so negating it before formatting
    // would overflow. hi-IN groups three digits and then twos, giving 12,34,567.
    const std::vector<IntText> cases = {
        {"en-US", 0, "0", ""},
        {"en-US", 7, "7", "7"},
        {"en-US", 999, "999", "999"},
        {"en-US", 1000, "1000", "1,000"},
        {"en-US", 1234567, "1234567", "1,234,567"},
        {"en-US", -200, "-200", "-200"},
        {"en-US", -1234, "-1234", "-1,234"},
        {"en-US", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808",
         "-9,223,372,036,854,775,808"},
        {"de-DE", -200, "-200", "-200"},
        {"de-DE", 1234567, "1234567", "1.234.567"},
        {"fr-FR", -200, "-200", "-200"},
        {"fr-FR", 1234567, "1234567", "1\u202F234\u202F567"},
        {"sv-SE", -5, "\u22125", "\u22125"},
        {"hi-IN", 1234567, "1234567", "12,34,567"},
    };
    for (const auto& c : cases) {
        const auto& formats = culture(c.culture);
        EXPECT_EQ(formats.formatInt(c.value), c.plain) << c.culture << " " << c.value;
        EXPECT_EQ(formats.formatGrouped(c.value), c.grouped) << c.culture << " " << c.value;
    }
}

TEST(CultureFormatInt, GroupedTextsParseBack) {
    for (const char* name : {"en-US", "de-DE", "fr-FR", "hi-IN", "sv-SE"}) {
        const auto& formats = culture(name);
        // Zero is left out because its grouped text is empty, and parseInt refuses empty text.
        for (std::int32_t value : {1, 1000, -98765, 1234567, 2147483647})
            EXPECT_EQ(formats.parseInt(formats.formatGrouped(value)), value) << name;
    }
}

}  // namespace
}  // namespace pm::platform
