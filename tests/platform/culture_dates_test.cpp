/*
 * Checks how a culture writes dates, times and number symbols, and which culture names are
 * accepted or derived from the system's locale. The format tables fetch their objects through
 * culture(), which keeps one per name for the whole program, so the tests share them.
 * UnusableNamesThrow constructs IcuCulture directly because the constructor itself is under test.
 * The locale and environment tests are left out of the browser build; the latter change variables
 * of the whole process and rely on ScopedEnv to put them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "cultures.hpp"

namespace pm::platform {
namespace {

using test::culture;

// One moment and its two expected texts. The short date follows the culture's own order and
// padding; monthDayYear puts the month first without padding and takes only the separator from the
// culture. So 5 March 2021 in de-DE is "05.03.2021" and "3.5.2021".
struct DateCase {
    const char* culture;
    core::LocalDateTime date;
    const char* shortDate;
    const char* monthDayYear;
};

TEST(CultureDates, ShortDateAndMonthDayYearTable) {
    const std::vector<DateCase> cases = {
        {"en-US", {2021, 3, 5, 19, 5}, "3/5/2021", "3/5/2021"},
        {"de-DE", {2021, 3, 5, 19, 5}, "05.03.2021", "3.5.2021"},
        {"fr-FR", {2021, 3, 5, 19, 5}, "05/03/2021", "3/5/2021"},
        {"en-US", {2021, 12, 25}, "12/25/2021", "12/25/2021"},
        {"de-DE", {1999, 12, 31, 23, 59, 59}, "31.12.1999", "12.31.1999"},
        {"en-US", {2024, 2, 29}, "2/29/2024", "2/29/2024"},
        // Dates before the Gregorian reform stay Gregorian, as LocalDateTime counts them.
        {"de-DE", {1582, 10, 10}, "10.10.1582", "10.10.1582"},
        {"en-US", {5, 1, 2}, "1/2/0005", "1/2/0005"},
    };
    for (const auto& c : cases) {
        // The reference stays valid while other cultures are added, since the cache holds each
        // object behind a pointer.
        const auto& formats = culture(c.culture);
        EXPECT_EQ(formats.shortDate(c.date), c.shortDate)
            << c.culture << " " << c.date.toIsoString();
        EXPECT_EQ(formats.monthDayYear(c.date), c.monthDayYear)
            << c.culture << " " << c.date.toIsoString();
    }
}

// The expected group separators of fr-FR (U+202F) and sv-SE (U+00A0) are no-break spaces that look
// like a plain space in a failure message, hence the escapes in the table.
struct SymbolCase {
    const char* culture;
    const char* datePattern;
    const char* dateSeparator;
    const char* decimalSeparator;
    const char* groupSeparator;
    const char* am;
    const char* pm;
};

TEST(CultureDates, SymbolsTable) {
    const std::vector<SymbolCase> cases = {
        {"en-US", "M/d/yyyy", "/", ".", ",", "AM", "PM"},
        {"de-DE", "dd.MM.yyyy", ".", ",", ".", "AM", "PM"},
        {"fr-FR", "dd/MM/yyyy", "/", ",", "\u202F", "AM", "PM"},
        {"sv-SE", "yyyy-MM-dd", "-", ",", "\u00A0", "fm", "em"},
    };
    for (const auto& c : cases) {
        const auto& formats = culture(c.culture);
        EXPECT_EQ(formats.name(), c.culture);
        EXPECT_EQ(formats.shortDatePattern(), c.datePattern) << c.culture;
        EXPECT_EQ(formats.dateSeparator(), c.dateSeparator) << c.culture;
        EXPECT_EQ(formats.decimalSeparator(), c.decimalSeparator) << c.culture;
        EXPECT_EQ(formats.groupSeparator(), c.groupSeparator) << c.culture;
        EXPECT_EQ(formats.amDesignator(), c.am) << c.culture;
        EXPECT_EQ(formats.pmDesignator(), c.pm) << c.culture;
    }
}

// The text is on a 12-hour clock with two-digit hours and the designator attached without a space:
// 0:00 is "12:00AM", 12:30 is "12:30PM" and 13:00 is "01:00PM".
struct TimeCase {
    const char* culture;
    int hour;
    int minute;
    const char* text;
};

TEST(CultureDates, HourMinuteDesignatorTable) {
    const std::vector<TimeCase> cases = {
        {"en-US", 19, 5, "07:05PM"},  {"en-US", 0, 0, "12:00AM"},   {"en-US", 12, 30, "12:30PM"},
        {"en-US", 11, 59, "11:59AM"}, {"en-US", 23, 59, "11:59PM"}, {"de-DE", 9, 7, "09:07AM"},
        {"fr-FR", 13, 0, "01:00PM"},  {"sv-SE", 13, 0, "01:00em"},
    };
    for (const auto& c : cases) {
        // The 42 seconds and 123 milliseconds must be cut off, not rounded: 11:59:42 stays
        // "11:59AM" and does not become 12:00PM.
        const core::LocalDateTime t{2021, 3, 5, c.hour, c.minute, 42, 123};
        EXPECT_EQ(culture(c.culture).hourMinuteDesignator(t), c.text)
            << c.culture << " " << c.hour << ":" << c.minute;
    }
}

TEST(CultureNames, UnusableNamesThrow) {
    EXPECT_THROW(IcuCulture(""), std::invalid_argument);
    EXPECT_THROW(IcuCulture("not a culture"), std::invalid_argument);
    // An underscore in place of the hyphen is accepted and gives the same German format.
    EXPECT_EQ(IcuCulture("de_DE").shortDate({2021, 3, 5}), "05.03.2021");
}

#if !defined(__EMSCRIPTEN__)  // the desktop's names; the browser has navigator.languages
// The encoding and the modifier are dropped and '_' becomes '-': "sr_RS.UTF-8@latin" gives
// "sr-RS". "C", "POSIX", an empty name and malformed ones all fall back to "en-US".
TEST(CultureNames, FromLocaleNameTable) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"de_DE.UTF-8", "de-DE"},
        {"en_US", "en-US"},
        {"fr_FR@euro", "fr-FR"},
        {"sr_RS.UTF-8@latin", "sr-RS"},
        {"de", "de"},
        {"C", "en-US"},
        {"C.UTF-8", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
        {"1234", "en-US"},
        {"de!DE", "en-US"},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(cultureFromLocaleName(locale), expected) << "'" << locale << "'";
}
#endif

// A name ICU has no data for would silently give its root formats: the desktop refuses it.
TEST(CultureNames, KnownCulturesTable) {
    // A well-formed name is not enough: "de-XX" is refused for its region although "de" is a
    // language. A language alone is enough.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"de-DE", true}, {"en_US", true},  {"fr", true},     {"hi-IN", true},
        {"sv-SE", true}, {"xx-YY", false}, {"de-XX", false}, {"klingon", false},
        {"", false},     {"1234", false},  {"de!DE", false},
    };
    for (const auto& [name, known] : cases)
        EXPECT_EQ(isKnownCulture(name), known) << "'" << name << "'";
}

#if !defined(__EMSCRIPTEN__)
// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    // A null value clears the variable, while "" sets it to an empty text; the tests below need
    // both.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // An empty old_ means the variable was not set, so it is removed again rather than left as an
    // empty text.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive this
    // object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CultureNames, FromEnvironmentPrefersLcAllOverLang) {
    {
        ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
        ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(cultureFromEnvironment(), "fr-FR");
    }
    {
        // An empty LC_ALL counts as not set, so LANG decides.
        ScopedEnv all("LC_ALL", "");
        ScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(cultureFromEnvironment(), "de-DE");
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(cultureFromEnvironment(), "en-US");
    }
}
#endif

}  // namespace
}  // namespace pm::platform
