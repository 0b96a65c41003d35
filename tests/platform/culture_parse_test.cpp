/*
 * Checks how cultures read integers, floats and doubles from text, and what they do with text they
 * refuse. Two tables pair a text with the value expected in a culture, or with no value where a
 * FormatError must be thrown. Further tests cover the precision and range of doubles, and the
 * error message, which must stay short and printable whatever the input was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include "cultures.hpp"

namespace pm::platform {
namespace {

using test::culture;

struct IntCase {
    const char* culture;
    const char* text;
    std::optional<std::int32_t> value;  // nullopt: FormatError
};

TEST(CultureParseInt, Table) {
    // The table holds both limits and the values one beyond them, so 2147483647 is read while
    // 2147483648 is an error and does not wrap.
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    // Outer white space is ignored, but a sign must come first and touch the digits. Group
    // separators may be missing altogether, yet where present they must stand where the culture
    // puts them: en-US takes 1,234,567 but not 1234,567, and hi-IN takes 12,34,567 but not
    // 1,234,567. For fr-FR a plain space and U+00A0 are accepted as well as its own U+202F. A
    // fraction is an error even when it is zero, as in 1.0.
    const std::vector<IntCase> cases = {
        {"en-US", "25", 25},
        {"en-US", "025", 25},
        {"en-US", "0", 0},
        {"en-US", "-0", 0},
        {"en-US", " 7 ", 7},
        {"en-US", "\t-3\n", -3},
        {"en-US", "+4", 4},
        {"en-US", "2147483647", kMax},
        {"en-US", "-2147483648", kMin},
        {"en-US", "2147483648", std::nullopt},
        {"en-US", "-2147483649", std::nullopt},
        {"en-US", "99999999999999999999999", std::nullopt},
        {"en-US", "1,234", 1234},
        {"en-US", "1,234,567", 1234567},
        {"en-US", "", std::nullopt},
        {"en-US", "   ", std::nullopt},
        {"en-US", "-", std::nullopt},
        {"en-US", "+", std::nullopt},
        {"en-US", "abc", std::nullopt},
        {"en-US", "12a", std::nullopt},
        {"en-US", "a12", std::nullopt},
        {"en-US", "1.5", std::nullopt},
        {"en-US", "1.0", std::nullopt},
        {"en-US", ".5", std::nullopt},
        {"en-US", "1e3", std::nullopt},
        {"en-US", "1,23", std::nullopt},
        {"en-US", "1234,567", std::nullopt},
        {"en-US", ",123", std::nullopt},
        {"en-US", "123,", std::nullopt},
        {"en-US", "1,,234", std::nullopt},
        {"en-US", "1 234", std::nullopt},
        {"en-US", "- 5", std::nullopt},
        {"en-US", "--5", std::nullopt},
        {"en-US", "5-", std::nullopt},
        {"de-DE", "1.234", 1234},
        {"de-DE", "-7", -7},
        {"de-DE", "1,5", std::nullopt},
        {"de-DE", "1,234", std::nullopt},
        {"fr-FR", "1\u202F234", 1234},
        {"fr-FR", "1\u00A0234", 1234},
        {"fr-FR", "1 234", 1234},
        {"fr-FR", "1,5", std::nullopt},
        {"sv-SE", "\u22125", -5},  // the culture's own minus sign
        {"sv-SE", "-5", -5},
        {"hi-IN", "12,34,567", 1234567},
        {"hi-IN", "1,234,567", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto& formats = culture(c.culture);
        if (c.value) {
            // Catching the error here names the row that failed and lets the rest of the table
            // run; uncaught, it would end the test at the first such row.
            try {
                EXPECT_EQ(formats.parseInt(c.text), *c.value) << c.culture << " '" << c.text << "'";
            } catch (const core::FormatError& e) {
                ADD_FAILURE() << c.culture << " '" << c.text << "': " << e.what();
            }
        } else {
            EXPECT_THROW((void)formats.parseInt(c.text), core::FormatError)
                << c.culture << " '" << c.text << "'";
        }
    }
}

// A text and the float it stands for; no value means that a FormatError is expected.
struct FloatCase {
    const char* culture;
    const char* text;
    std::optional<float> value;
};

TEST(CultureParseFloat, Table) {
    // The culture's own format is tried first, which settles texts with two readings: in de-DE
    // 1.500 is a grouped 1500, while 1.5 is no valid grouping and is then read with a decimal
    // point. The text 1,2.5 holds a comma, so it gets no second reading. Too large a value, such
    // as 3.5e38, is an error, whereas one too small becomes zero. NaN is refused, although
    // formatFloat can write it.
    const std::vector<FloatCase> cases = {
        {"en-US", ".5", 0.5f},
        {"en-US", "1", 1.0f},
        {"en-US", "99", 99.0f},
        {"en-US", "2.5", 2.5f},
        {"en-US", "-0.75", -0.75f},
        {"en-US", "5.", 5.0f},
        {"en-US", "0.1", 0.1f},
        {"en-US", "1,234.5", 1234.5f},
        {"en-US", "1.5E3", 1500.0f},
        {"en-US", "1e-2", 0.01f},
        {"en-US", "1.234568E+07", 12345680.0f},
        {"en-US", " 3.25 ", 3.25f},
        {"en-US", "3.4028235e38", std::numeric_limits<float>::max()},
        {"en-US", "1e-50", 0.0f},  // underflow reads as zero
        {"en-US", "3.5e38", std::nullopt},
        {"en-US", "1e99999999999", std::nullopt},
        {"en-US", "", std::nullopt},
        {"en-US", ".", std::nullopt},
        {"en-US", "-", std::nullopt},
        {"en-US", "-.", std::nullopt},
        {"en-US", "abc", std::nullopt},
        {"en-US", "NaN", std::nullopt},
        {"en-US", "1.2.3", std::nullopt},
        {"en-US", "1e", std::nullopt},
        {"en-US", "e5", std::nullopt},
        {"en-US", "1,5", std::nullopt},
        {"en-US", "0x10", std::nullopt},
        {"de-DE", "0,75", 0.75f},
        {"de-DE", ",5", 0.5f},
        {"de-DE", "1.234,5", 1234.5f},
        {"de-DE", "1.500", 1500.0f},  // grouped in the culture's format
        {"de-DE", "2,5E1", 25.0f},
        {"de-DE", "-1,234568E+07", -12345680.0f},
        // A point where the culture has a comma: read as a decimal point when the text does not
        // parse in the culture's own format and holds no comma.
        {"de-DE", ".5", 0.5f},
        {"de-DE", "1.5", 1.5f},
        {"de-DE", "1,2.5", std::nullopt},
        {"de-DE", "1.5.", std::nullopt},
        {"de-DE", ",", std::nullopt},
        {"de-DE", ".", std::nullopt},
        {"fr-FR", "0,75", 0.75f},
        {"fr-FR", ".5", 0.5f},
        {"fr-FR", "1\u202F234,5", 1234.5f},
        {"fr-FR", "1 234,5", 1234.5f},
        {"sv-SE", "\u22122,5", -2.5f},
    };
    for (const auto& c : cases) {
        const auto& formats = culture(c.culture);
        if (c.value) {
            try {
                // The comparison is exact, so the parser must return the very float the literal
                // denotes, not one a rounding step away.
                EXPECT_EQ(formats.parseFloat(c.text), *c.value)
                    << c.culture << " '" << c.text << "'";
            } catch (const core::FormatError& e) {
                ADD_FAILURE() << c.culture << " '" << c.text << "': " << e.what();
            }
        } else {
            EXPECT_THROW((void)formats.parseFloat(c.text), core::FormatError)
                << c.culture << " '" << c.text << "'";
        }
    }
}

TEST(CultureParseDouble, KeepsDoublePrecisionAndRange) {
    const auto& en = culture("en-US");
    // Going through float would give about 0.100000001 and fail here.
    EXPECT_EQ(en.parseDouble("0.1"), 0.1);
    EXPECT_EQ(en.parseDouble("1e300"), 1e300);  // beyond float, within double
    // The largest double is about 1.8e308, so this overflows and must throw, not return infinity.
    EXPECT_THROW((void)en.parseDouble("1e309"), core::FormatError);
    EXPECT_EQ(culture("de-DE").parseDouble("2,75"), 2.75);
    // The sign bit is tested because -0.0 == 0.0 holds, so a plain comparison would not notice a
    // lost sign.
    EXPECT_TRUE(std::signbit(en.parseDouble("-0")));
}

// A damaged DayLog's line 1 once went whole into the message, and so into the log on every
// launch; binary bytes went in raw.
TEST(CultureParse, ErrorsQuoteAShortPrintableExcerpt) {
    const auto& en = culture("en-US");
    // About a million digits, with a final letter that makes the text invalid whatever the range
    // of the type.
    const std::string huge = std::string(1 << 20, '9') + "x";
    // The length is given explicitly: a control byte, a byte that is not valid UTF-8, a line break
    // and a digit.
    const std::string binary("\x01\xff\n7", 4);
    for (const std::string* text : {&huge, &binary}) {
        // Both parsers run on both texts, four cases in all. The lambdas refer to the loop's text,
        // so they are called within the same pass.
        for (const auto& parse : std::vector<std::function<void()>>{
                 [&] { (void)en.parseInt(*text); }, [&] { (void)en.parseFloat(*text); }}) {
            try {
                parse();
                // Reached only when the parser accepted the text; the loop still goes on to the
                // other cases.
                ADD_FAILURE() << "parsed";
            } catch (const core::FormatError& e) {
                const std::string m = e.what();
                // The limit covers the whole message, wording included. The failure output is cut
                // too, so that a failing run does not print a megabyte.
                EXPECT_LT(m.size(), 160u) << m.substr(0, 200);
                // None of the raw bytes from the binary text may appear in the message, and a line
                // break would split a log entry.
                EXPECT_EQ(m.find_first_of(std::string("\x01\xff\n", 3)), std::string::npos) << m;
            }
        }
    }
}

}  // namespace
}  // namespace pm::platform
