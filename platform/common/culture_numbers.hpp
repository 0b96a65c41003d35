#pragma once
// Number texts of one culture, given its symbols: the strict parsers and the writers behind
// IcuCulture. Digits are always ASCII: the app's own texts use them and a phone's keyboard types
// them in every culture.

#include <cstdint>
#include <string>
#include <string_view>

namespace pm::platform {

struct CultureNumbers {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string minusSign = "-";
    std::string plusSign = "+";
    int primaryGroupSize = 3;    // digits in the group next to the decimal separator
    int secondaryGroupSize = 0;  // digits in every group before it; 0 = same as primary

    // Surrounding white space, one leading sign (ASCII or the culture's), ASCII digits with group
    // separators between well-formed groups. Throws core::FormatError otherwise, and on a value
    // outside 32 bits.
    [[nodiscard]] std::int32_t parseInt(std::string_view text) const;
    // As parseInt, plus the culture's decimal separator and an exponent ("1.5E3"). In a culture
    // whose decimal separator is not a point, a text that does not parse in the culture's format
    // and holds no decimal separator of the culture is read once more with a decimal point and no
    // grouping, so that fixed texts written with a point (".5") read the same everywhere.
    // Throws core::FormatError on bad text and on overflow; underflow gives zero.
    [[nodiscard]] float parseFloat(std::string_view text) const;
    [[nodiscard]] double parseDouble(std::string_view text) const;

    // General format, at most 7 significant digits, no trailing zeros, exponent as "E+08" when the
    // exponent is below -4 or above 6; minus zero is written "0".
    [[nodiscard]] std::string formatFloat(float value) const;
    // Plain decimal, the culture's minus sign.
    [[nodiscard]] std::string formatInt(std::int64_t value) const;
    // Grouped by the culture's group sizes and separator; the empty text for 0.
    [[nodiscard]] std::string formatGrouped(std::int64_t value) const;
};

}  // namespace pm::platform
