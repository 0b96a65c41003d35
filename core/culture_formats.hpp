#pragma once
// What the app needs of a culture: number parsing and writing, and the date and time texts it
// shows. Implemented in platform/ on top of ICU; core only depends on this interface.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/local_date_time.hpp"

namespace pm::core {

// Raised when a text is not a number of the expected kind in the culture's format.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CultureFormats {
  public:
    virtual ~CultureFormats() = default;

    // The culture's name, e.g. "de-DE".
    [[nodiscard]] virtual std::string name() const = 0;

    // A whole number: optional sign and digits (group separators allowed) in the culture's
    // format. Throws FormatError on anything else: empty text, letters, a lone sign, a fraction,
    // or a value outside 32 bits.
    [[nodiscard]] virtual std::int32_t parseInt(std::string_view text) const = 0;
    // A float or double in the culture's format (decimal separator of the culture). Throws
    // FormatError on empty text, letters, a lone sign or point, or a value out of range.
    [[nodiscard]] virtual float parseFloat(std::string_view text) const = 0;
    [[nodiscard]] virtual double parseDouble(std::string_view text) const = 0;

    // General format with at most 7 significant digits ("3", "0.75", "2.5", "1E+08").
    [[nodiscard]] virtual std::string formatFloat(float value) const = 0;
    // Plain decimal, no grouping.
    [[nodiscard]] virtual std::string formatInt(std::int64_t value) const = 0;
    // "###,###": grouped with the culture's group separator; nothing at all for 0.
    [[nodiscard]] virtual std::string formatGrouped(std::int64_t value) const = 0;

    // The culture's short date ("3/5/2021" in en-US, "05.03.2021" in de-DE).
    [[nodiscard]] virtual std::string shortDate(const LocalDateTime& t) const = 0;
    // The pattern "M/d/yyyy" with the culture's own date separator in place of "/".
    [[nodiscard]] virtual std::string monthDayYear(const LocalDateTime& t) const = 0;
    [[nodiscard]] virtual std::string amDesignator() const = 0;
    [[nodiscard]] virtual std::string pmDesignator() const = 0;
    // "hh:mmtt": 12-hour clock, two-digit hour and minutes, then the AM/PM designator at once.
    [[nodiscard]] virtual std::string hourMinuteDesignator(const LocalDateTime& t) const = 0;
    [[nodiscard]] virtual std::string dateSeparator() const = 0;
    [[nodiscard]] virtual std::string decimalSeparator() const = 0;
    [[nodiscard]] virtual std::string groupSeparator() const = 0;
};

}  // namespace pm::core
