#pragma once
// The culture's number and date texts from the browser's Intl data for a culture named like
// "de-DE": the same symbols and short-date pattern ICU gives the desktop (browsers carry ICU's
// data too), turned into texts by the same number code and a small pattern formatter.

#include <string>
#include <string_view>

#include "core/culture_formats.hpp"
#include "platform/common/culture_numbers.hpp"

namespace pm::platform::web {

class IntlCulture final : public core::CultureFormats {
  public:
    // `cultureName` is a language tag such as "en-US" ("en_US" is taken too). Throws
    // std::invalid_argument when Intl cannot make a locale of it.
    explicit IntlCulture(std::string cultureName);

    [[nodiscard]] std::string name() const override { return name_; }
    [[nodiscard]] std::int32_t parseInt(std::string_view text) const override;
    [[nodiscard]] float parseFloat(std::string_view text) const override;
    [[nodiscard]] double parseDouble(std::string_view text) const override;
    [[nodiscard]] std::string formatFloat(float value) const override;
    [[nodiscard]] std::string formatInt(std::int64_t value) const override;
    [[nodiscard]] std::string formatGrouped(std::int64_t value) const override;
    [[nodiscard]] std::string shortDate(const core::LocalDateTime& t) const override;
    [[nodiscard]] std::string monthDayYear(const core::LocalDateTime& t) const override;
    [[nodiscard]] std::string amDesignator() const override { return am_; }
    [[nodiscard]] std::string pmDesignator() const override { return pm_; }
    [[nodiscard]] std::string hourMinuteDesignator(const core::LocalDateTime& t) const override;
    [[nodiscard]] std::string dateSeparator() const override { return dateSeparator_; }
    [[nodiscard]] std::string decimalSeparator() const override {
        return numbers_.decimalSeparator;
    }
    [[nodiscard]] std::string groupSeparator() const override { return numbers_.groupSeparator; }

    // The short-date pattern in ICU's letters (d, dd, M, MM, yyyy and literals).
    [[nodiscard]] std::string shortDatePattern() const { return pattern_; }

  private:
    std::string name_;
    CultureNumbers numbers_;
    std::string pattern_;
    std::string dateSeparator_;
    std::string am_ = "AM";
    std::string pm_ = "PM";
};

// Whether Intl has data of its own for the culture: its language is one the browser supports and
// its region, if named, is a real one.
[[nodiscard]] bool isKnownCulture(std::string_view name);
// The page's culture: `?culture=` if given, else the first of navigator.languages, else "en-US".
[[nodiscard]] std::string cultureOfPage();
// The page's language for the app's texts: `?language=` if given, else the first of
// navigator.languages ("" when the browser names none).
[[nodiscard]] std::string languageOfPage();

}  // namespace pm::platform::web
