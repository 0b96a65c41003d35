/*
 * Implements CultureFormats with fixed, simple rules for core's tests. The character given to the
 * constructor is the one piece of state: it picks the culture's name, both separators, and how
 * fractions are read and written. Parsing is strict and reports failure by throwing FormatError,
 * while dates and whole numbers come out the same for either separator. The methods are const and
 * keep nothing between calls, so one object can serve a whole test.
 */
#pragma once
// A culture small enough to read at a glance, for core's rules: a point or a comma as the decimal
// separator, strict ASCII numbers, "dd/MM/yyyy" short dates and "hh:mm" with AM/PM.

#include <charconv>
#include <cstdio>
#include <string>

#include "core/culture_formats.hpp"

namespace pm::core::testing {

class FakeCulture final : public CultureFormats {
  public:
    explicit FakeCulture(char decimal = '.') : decimal_(decimal) {}

    [[nodiscard]] std::string name() const override { return decimal_ == '.' ? "xx-PT" : "xx-CM"; }

    [[nodiscard]] std::int32_t parseInt(std::string_view text) const override {
        std::int32_t value = 0;
        const auto* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value);
        // from_chars stops at the first character it can't use, so ptr has to reach the end: "12x"
        // and "1.5" are refused. It skips no blanks and takes no leading plus, and an out-of-range
        // value is reported through ec.
        if (text.empty() || ec != std::errc{} || ptr != end)
            throw FormatError("not a whole number: " + std::string(text));
        return value;
    }
    [[nodiscard]] float parseFloat(std::string_view text) const override {
        return static_cast<float>(parseDouble(text));
    }
    [[nodiscard]] double parseDouble(std::string_view text) const override {
        std::string plain;
        for (const char c : text) {
            // Without this check a comma culture would accept "1.5", because the point would be
            // copied unchanged. In a point culture a comma is copied as it is and then stops
            // from_chars, so "1,5" fails there too.
            if (c == '.' && decimal_ != '.') throw FormatError("a point is not ours");
            plain += c == decimal_ ? '.' : c;
        }
        double value = 0;
        const auto* end = plain.data() + plain.size();
        const auto [ptr, ec] = std::from_chars(plain.data(), end, value);
        if (plain.empty() || ec != std::errc{} || ptr != end)
            throw FormatError("not a number: " + std::string(text));
        return value;
    }
    [[nodiscard]] std::string formatFloat(float value) const override {
        char buf[32];
        // Seven significant digits hide the float's binary error, so 2.12f gives "2.12"; trailing
        // zeros are dropped.
        std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
        std::string text = buf;
        for (auto& c : text)
            if (c == '.') c = decimal_;
        return text;
    }
    [[nodiscard]] std::string formatInt(std::int64_t value) const override {
        return std::to_string(value);
    }
    [[nodiscard]] std::string formatGrouped(std::int64_t value) const override {
        return std::to_string(value);
    }
    [[nodiscard]] std::string shortDate(const LocalDateTime& t) const override {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", t.day, t.month, t.year);
        return buf;
    }
    [[nodiscard]] std::string monthDayYear(const LocalDateTime& t) const override {
        return shortDate(t);
    }
    [[nodiscard]] std::string amDesignator() const override { return "AM"; }
    [[nodiscard]] std::string pmDesignator() const override { return "PM"; }
    [[nodiscard]] std::string hourMinuteDesignator(const LocalDateTime& t) const override {
        char buf[32];
        // Hours 0 and 12 both show as 12: 00:05 gives "12:05AM", 12:05 gives "12:05PM" and 19:05
        // gives "07:05PM".
        const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        std::snprintf(buf, sizeof buf, "%02d:%02d%s", hour12, t.minute, t.hour < 12 ? "AM" : "PM");
        return buf;
    }
    [[nodiscard]] std::string dateSeparator() const override { return "/"; }
    [[nodiscard]] std::string decimalSeparator() const override { return std::string(1, decimal_); }
    [[nodiscard]] std::string groupSeparator() const override {
        return decimal_ == '.' ? "," : ".";
    }

  private:
    char decimal_;
};

}  // namespace pm::core::testing
