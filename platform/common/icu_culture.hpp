#pragma once
// The culture's number and date texts, from ICU's data for a culture named like "de-DE".

#include <memory>
#include <string>
#include <string_view>

#include "core/culture_formats.hpp"
#include "platform/common/culture_numbers.hpp"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class SimpleDateFormat;
U_NAMESPACE_END

namespace pm::platform {

class IcuCulture final : public core::CultureFormats {
  public:
    // `cultureName` is a language tag such as "en-US" ("en_US" is taken too). Throws
    // std::invalid_argument when ICU cannot make a locale of it.
    explicit IcuCulture(std::string cultureName);
    ~IcuCulture() override;
    IcuCulture(const IcuCulture&) = delete;
    IcuCulture& operator=(const IcuCulture&) = delete;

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

    // The short-date pattern in ICU's letters, with the year widened to four digits.
    [[nodiscard]] std::string shortDatePattern() const { return shortDatePattern_; }

  private:
    std::string name_;
    CultureNumbers numbers_;
    std::string shortDatePattern_;
    std::string dateSeparator_;
    std::string am_;
    std::string pm_;
    std::unique_ptr<icu::SimpleDateFormat> shortDateFormat_;
};

// The culture of a POSIX locale name: "de_DE.UTF-8" or "de_DE@euro" gives "de-DE"; "C", "POSIX",
// an empty name or anything without a language gives "en-US".
[[nodiscard]] std::string cultureFromLocaleName(std::string_view localeName);
// Whether ICU has data for the culture ("de-DE", "de_DE", "fr"): its language is one ICU knows,
// and its region, if it names one, is a real one. ICU itself would quietly fall back to its root
// formats for any other name.
[[nodiscard]] bool isKnownCulture(std::string_view name);
// The culture of the process's environment: LC_ALL if set and not empty, else LANG.
[[nodiscard]] std::string cultureFromEnvironment();

}  // namespace pm::platform
