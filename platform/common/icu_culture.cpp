/*
 * Reads a culture's number symbols, group sizes, short date pattern and day-half names from ICU
 * once, in the constructor, and answers later calls from those stored values. Number calls go
 * straight to numbers_, while shortDate runs the stored ICU formatter and the other date texts are
 * put together by hand from the stored separator and designators. The free functions work on names
 * alone: cultureFromEnvironment picks a locale name, cultureFromLocaleName turns it into a culture
 * name, and isKnownCulture tells whether ICU has data for such a name.
 */
#include "platform/common/icu_culture.hpp"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace pm::platform {
namespace {

// Microseconds from 0001-01-01 to 1970-01-01, where ICU's dates count from.
constexpr std::int64_t kUnixEpochTicks = 62'135'596'800'000'000;

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Only errors throw. ICU's warnings, such as the one for falling back to default data, pass. ICU
// calls do nothing when given a failed status, so one variable can be carried from step to step.
void check(UErrorCode status, const std::string& what) {
    if (U_FAILURE(status))
        throw std::invalid_argument("culture " + what + ": " + u_errorName(status));
}

bool isPatternLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ICU's short dates often have a two-digit year ("M/d/yy"); the app shows the full year, as
// the platform it was designed on does. Quoted literals are kept as they are.
std::string withFullYear(const std::string& pattern) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // A doubled apostrophe, ICU's literal one, flips the flag twice and so leaves it
        // unchanged.
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 'y') {
            std::size_t run = 0;
            while (i + run < pattern.size() && pattern[i + run] == 'y') ++run;
            // One or two letters become four, so "d.M.y" gives "d.M.yyyy"; a run of three or more
            // keeps its length.
            out.append(run <= 2 ? 4 : run, 'y');
            i += run;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The literal text between the pattern's first two fields ("/" in "M/d/yy", "." in "d. M. y").
std::string separatorOf(const std::string& pattern) {
    std::string literal;
    bool quoted = false;
    bool afterField = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'') {
            // A doubled apostrophe stands for one apostrophe of text, inside quotes or out, and
            // must not toggle the quoted state.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                if (afterField) literal += '\'';
                ++i;
            } else {
                quoted = !quoted;
            }
            continue;
        }
        if (!quoted && isPatternLetter(c)) {
            // With no literal collected yet, the letter still belongs to the first field:
            // "yyyy-MM-dd" passes all four y's, collects "-" and stops at the first M.
            if (afterField && !literal.empty()) break;
            afterField = true;
            continue;
        }
        if (afterField) literal += c;
    }
    if (literal.empty()) return "/";
    const std::size_t first = literal.find_first_not_of(' ');
    // A separator made only of spaces is returned whole, since trimming would leave nothing.
    if (first == std::string::npos) return literal;
    const std::size_t last = literal.find_last_not_of(' ');
    return literal.substr(first, last - first + 1);
}

std::string twoDigits(int value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

}  // namespace

IcuCulture::IcuCulture(std::string cultureName) : name_(std::move(cultureName)) {
    std::string tag = name_;
    for (char& c : tag)
        if (c == '_') c = '-';
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    check(status, "'" + name_ + "'");
    // An empty tag needs its own test, because ICU accepts it as the root locale.
    if (locale.isBogus() || tag.empty())
        throw std::invalid_argument("unknown culture '" + name_ + "'");

    const icu::DecimalFormatSymbols symbols(locale, status);
    check(status, "number symbols of '" + name_ + "'");
    numbers_.decimalSeparator =
        utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    numbers_.groupSeparator =
        utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    numbers_.minusSign = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
    numbers_.plusSign = utf8(symbols.getSymbol(icu::DecimalFormatSymbols::kPlusSignSymbol));
    const std::unique_ptr<icu::NumberFormat> number(
        icu::NumberFormat::createInstance(locale, status));
    check(status, "number format of '" + name_ + "'");
    // If ICU returns another kind of format, the defaults of 3 and 0 stay. A pattern like
    // "#,##,##0" gives 3 and 2, which groups 1234567 as 12,34,567.
    if (const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(number.get())) {
        numbers_.primaryGroupSize = decimal->getGroupingSize();
        numbers_.secondaryGroupSize = std::max(0, decimal->getSecondaryGroupingSize());
    }

    const std::unique_ptr<icu::DateFormat> date(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(date.get());
    // Also catches a null date, as a dynamic_cast of null gives null.
    if (simple == nullptr) throw std::invalid_argument("no short date for '" + name_ + "'");
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    shortDatePattern_ = withFullYear(utf8(pattern));
    dateSeparator_ = separatorOf(shortDatePattern_);

    // The app's dates are the proleptic Gregorian dates of core::LocalDateTime, whatever
    // calendar the culture prefers, and carry no time zone.
    shortDateFormat_ = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8(shortDatePattern_), locale, status);
    check(status, "short date of '" + name_ + "'");
    auto calendar =
        std::make_unique<icu::GregorianCalendar>(*icu::TimeZone::getGMT(), locale, status);
    check(status, "calendar of '" + name_ + "'");
    // ICU's calendar switches to Julian dates before October 1582; moving the change to the lowest
    // double keeps every date Gregorian.
    calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
    check(status, "calendar of '" + name_ + "'");
    // The formatter takes ownership here, after the checks, so a failure above still frees the
    // calendar through its unique_ptr.
    shortDateFormat_->adoptCalendar(calendar.release());

    const icu::DateFormatSymbols dateSymbols(locale, status);
    check(status, "date symbols of '" + name_ + "'");
    std::int32_t count = 0;
    const icu::UnicodeString* amPm = dateSymbols.getAmPmStrings(count);
    // The array belongs to dateSymbols, a local, so the texts are copied out now.
    am_ = count > 0 ? utf8(amPm[0]) : "AM";
    pm_ = count > 1 ? utf8(amPm[1]) : "PM";
}

// Defined here because the header only forward-declares SimpleDateFormat, and unique_ptr needs the
// complete type to delete it.
IcuCulture::~IcuCulture() = default;

std::int32_t IcuCulture::parseInt(std::string_view text) const {
    return numbers_.parseInt(text);
}
float IcuCulture::parseFloat(std::string_view text) const {
    return numbers_.parseFloat(text);
}
double IcuCulture::parseDouble(std::string_view text) const {
    return numbers_.parseDouble(text);
}
std::string IcuCulture::formatFloat(float value) const {
    return numbers_.formatFloat(value);
}
std::string IcuCulture::formatInt(std::int64_t value) const {
    return numbers_.formatInt(value);
}
std::string IcuCulture::formatGrouped(std::int64_t value) const {
    return numbers_.formatGrouped(value);
}

std::string IcuCulture::shortDate(const core::LocalDateTime& t) const {
    // Microseconds since 1970 become the milliseconds ICU expects: 1970-01-02 is 86,400,000,000
    // ticks past the epoch, hence 86,400,000. The formatter's GMT calendar keeps the day from
    // shifting.
    const auto millis = static_cast<double>((t.date().ticks() - kUnixEpochTicks) / 1000);
    icu::UnicodeString out;
    shortDateFormat_->format(millis, out);
    return utf8(out);
}

// The order is month, day, year in every culture; only the separator varies. With ".", 5 March 987
// gives "3.5.0987".
std::string IcuCulture::monthDayYear(const core::LocalDateTime& t) const {
    char year[16];
    std::snprintf(year, sizeof year, "%04d", t.year);
    return std::to_string(t.month) + dateSeparator_ + std::to_string(t.day) + dateSeparator_ + year;
}

std::string IcuCulture::hourMinuteDesignator(const core::LocalDateTime& t) const {
    // Hours 0 and 12 both show as 12: with "AM" and "PM", 00:05 gives "12:05AM" and 13:07 gives
    // "01:07PM", with no space between.
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return twoDigits(hour12) + ":" + twoDigits(t.minute) + (t.hour < 12 ? am_ : pm_);
}

std::string cultureFromLocaleName(std::string_view localeName) {
    const std::size_t end = localeName.find_first_of(".@");
    // Without "." or "@", end is npos and substr keeps the whole name.
    std::string name(localeName.substr(0, end));
    std::size_t letters = 0;
    while (letters < name.size() && ((name[letters] >= 'a' && name[letters] <= 'z') ||
                                     (name[letters] >= 'A' && name[letters] <= 'Z')))
        ++letters;
    if (name == "C" || name == "POSIX" || letters < 2 || letters > 3) return "en-US";
    // The language must be followed by a separator or the end, so "de1" falls back to "en-US".
    // What comes after the separator is not examined here.
    if (letters < name.size() && name[letters] != '_' && name[letters] != '-') return "en-US";
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

bool isKnownCulture(std::string_view name) {
    std::string tag(name);
    for (char& c : tag)
        if (c == '_') c = '-';
    if (tag.empty()) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
    // A well-formed tag can still lack a language: "und" parses, but leaves it empty.
    if (U_FAILURE(status) || locale.isBogus() || *locale.getLanguage() == '\0') return false;
    if (*locale.getCountry() != '\0' && *locale.getISO3Country() == '\0') return false;
    int32_t count = 0;
    // The array is ICU's own and must not be freed.
    const icu::Locale* available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i)
        if (std::string_view(available[i].getLanguage()) == locale.getLanguage()) return true;
    return false;
}

std::string cultureFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable with text decides, even when it falls back: LC_ALL=C gives "en-US"
        // without a look at LANG.
        if (value != nullptr && *value != '\0') return cultureFromLocaleName(value);
    }
    return "en-US";
}

}  // namespace pm::platform
