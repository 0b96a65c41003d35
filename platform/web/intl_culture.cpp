/*
 * Fetches a culture's symbols from the browser's Intl once, in the constructor, and builds number
 * and date texts from them without asking the page again. Number parsing and formatting are
 * delegated to the shared number code, whose separators and group sizes are filled in here. Dates
 * are built by walking the short-date pattern. The free functions at the end ask the page directly
 * and need no culture object.
 */
#include "platform/web/intl_culture.hpp"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/web/js_text.hpp"

namespace pm::platform::web {
namespace {

// The symbols of a culture as JSON, or null when Intl cannot make a locale of the tag.
EM_JS(char*, pm_intl_symbols, (const char* tagText),
      { return Module.pm.culture.symbols(UTF8ToString(tagText)); });
EM_JS(int, pm_intl_known, (const char* tagText),
      { return Module.pm.culture.known(UTF8ToString(tagText)) ? 1 : 0; });
EM_JS(char*, pm_page_culture, (), { return Module.pm.culture.ofPage(); });
EM_JS(char*, pm_page_language, (), { return Module.pm.culture.languageOfPage(); });

// Intl takes tags with hyphens, so "en_US" becomes "en-US". The object's name() still returns the
// spelling it was given.
std::string tagOf(std::string name) {
    for (char& c : name)
        if (c == '_') c = '-';
    return name;
}

// Pads with zeros on the left and never cuts: 5 at width 2 gives "05", 2024 at width 1 stays
// "2024".
std::string padded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// ASCII letters only, so the bytes of a multi-byte UTF-8 character in a pattern count as literals
// and are copied unchanged.
bool isPatternLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

IntlCulture::IntlCulture(std::string cultureName) : name_(std::move(cultureName)) {
    const std::string tag = tagOf(name_);
    // An empty name skips the call, and a null answer comes back from takeJsText as empty text, so
    // one test below covers both.
    const std::string text = tag.empty() ? "" : takeJsText(pm_intl_symbols(tag.c_str()));
    if (text.empty()) throw std::invalid_argument("unknown culture '" + name_ + "'");
    const auto symbols = nlohmann::json::parse(text);
    // at() throws when a key is missing, so a culture is never left half filled: the page's helper
    // must supply all ten keys.
    numbers_.decimalSeparator = symbols.at("decimal").get<std::string>();
    numbers_.groupSeparator = symbols.at("group").get<std::string>();
    numbers_.minusSign = symbols.at("minus").get<std::string>();
    numbers_.plusSign = symbols.at("plus").get<std::string>();
    numbers_.primaryGroupSize = symbols.at("primary").get<int>();
    numbers_.secondaryGroupSize = symbols.at("secondary").get<int>();
    pattern_ = symbols.at("pattern").get<std::string>();
    dateSeparator_ = symbols.at("separator").get<std::string>();
    am_ = symbols.at("am").get<std::string>();
    pm_ = symbols.at("pm").get<std::string>();
}

std::int32_t IntlCulture::parseInt(std::string_view text) const {
    return numbers_.parseInt(text);
}
float IntlCulture::parseFloat(std::string_view text) const {
    return numbers_.parseFloat(text);
}
double IntlCulture::parseDouble(std::string_view text) const {
    return numbers_.parseDouble(text);
}
std::string IntlCulture::formatFloat(float value) const {
    return numbers_.formatFloat(value);
}
std::string IntlCulture::formatInt(std::int64_t value) const {
    return numbers_.formatInt(value);
}
std::string IntlCulture::formatGrouped(std::int64_t value) const {
    return numbers_.formatGrouped(value);
}

std::string IntlCulture::shortDate(const core::LocalDateTime& t) const {
    // Only the letters the pattern can hold (see the page's helper): d, M and y runs; quoted
    // literals are copied without their quotes, '' is one quote.
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern_.size();) {
        const char c = pattern_[i];
        // Quotes are handled before letters, inside a quoted part too, so that '' yields a quote
        // there without ending the literal.
        if (c == '\'') {
            if (i + 1 < pattern_.size() && pattern_[i + 1] == '\'') {
                out += '\'';
                i += 2;
            } else {
                quoted = !quoted;
                ++i;
            }
            continue;
        }
        if (quoted || !isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        // The length of a run of one letter is its minimum width. For 5 March 2024, "dd.MM.yyyy"
        // gives "05.03.2024" and "d/M/yyyy" gives "5/3/2024".
        std::size_t run = 0;
        while (i + run < pattern_.size() && pattern_[i + run] == c) ++run;
        const int value = c == 'd' ? t.day : c == 'M' ? t.month : c == 'y' ? t.year : 0;
        out += padded(value, run);
        i += run;
    }
    return out;
}

std::string IntlCulture::monthDayYear(const core::LocalDateTime& t) const {
    return std::to_string(t.month) + dateSeparator_ + std::to_string(t.day) + dateSeparator_ +
           padded(t.year, 4);
}

// Midnight and noon both show as 12, and the designator follows without a space: with "AM" and
// "PM", 0:05 gives "12:05AM" and 13:30 gives "01:30PM".
std::string IntlCulture::hourMinuteDesignator(const core::LocalDateTime& t) const {
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return padded(hour12, 2) + ":" + padded(t.minute, 2) + (t.hour < 12 ? am_ : pm_);
}

bool isKnownCulture(std::string_view name) {
    const std::string tag = tagOf(std::string(name));
    return !tag.empty() && pm_intl_known(tag.c_str()) != 0;
}

std::string cultureOfPage() {
    std::string name = takeJsText(pm_page_culture());
    return name.empty() ? "en-US" : name;
}

std::string languageOfPage() {
    return takeJsText(pm_page_language());
}

}  // namespace pm::platform::web
