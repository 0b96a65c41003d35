/*
 * Reads and writes numbers as text under the separators, group sizes and signs a CultureNumbers
 * holds. Parsing turns the culture into a Grammar, scans the trimmed text into plain ASCII digit
 * strings, then converts those: integers digit by digit, floating values through a rebuilt ASCII
 * number. Text that doesn't fit, or a value out of range, ends in a core::FormatError. Formatting
 * runs the other way, making ASCII text first and then swapping in the culture's marks. No state
 * is kept between calls.
 */
#include "platform/common/culture_numbers.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include "core/culture_formats.hpp"
#include "core/text_excerpt.hpp"

namespace pm::platform {
namespace {

#if defined(__EMSCRIPTEN__)
// emscripten's libc++ has no floating-point from_chars or to_chars; its C library reads and
// writes the "C" locale only, so strtod and "%.7g" give the same texts.
template <typename T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    // The C functions need a terminating zero, which the range [first, last) doesn't promise,
    // hence the copy.
    const std::string text(first, last);
    char* end = nullptr;
    // strtof and strtod set errno on a range error but never clear it, so an old ERANGE would be
    // mistaken for one from this call.
    errno = 0;
    T read{};
    if constexpr (std::is_same_v<T, float>)
        read = std::strtof(text.c_str(), &end);
    else
        read = std::strtod(text.c_str(), &end);
    const auto* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    // ERANGE may also be set for a subnormal result, which is still usable; only a result of zero
    // or infinity counts as out of range.
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}
#else
template <typename T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}
#endif

// The white space the platform's number parsers skip around a number.
bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
// ASCII digits only: any other script's digits stop the scan, and the text is then refused.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimWhite(std::string_view text) {
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    return text;
}

// A number taken apart into ASCII pieces.
struct Scanned {
    bool negative = false;
    std::string integer;
    std::string fraction;
    bool exponentNegative = false;
    std::string exponent;
};

// What scan() accepts. The views point into the CultureNumbers it was made from, so a Grammar must
// not outlive that object.
struct Grammar {
    std::string_view decimal;  // empty: no fraction allowed
    std::vector<std::string_view> groups;
    int primary = 3;
    int secondary = 3;
    std::string_view minus;
    std::string_view plus;
    bool exponent = false;
};

class Scanner {
  public:
    explicit Scanner(std::string_view text) : rest_(text) {}
    [[nodiscard]] bool atEnd() const { return rest_.empty(); }
    [[nodiscard]] bool digitNext() const { return !rest_.empty() && isDigit(rest_.front()); }
    bool take(std::string_view token) {
        // Every text starts with the empty string, so without the first test an unset sign or a
        // forbidden decimal separator would count as taken.
        if (token.empty() || !rest_.starts_with(token)) return false;
        rest_.remove_prefix(token.size());
        return true;
    }
    // Takes `token` only when a digit follows it.
    bool takeBeforeDigit(std::string_view token) {
        if (token.empty() || !rest_.starts_with(token)) return false;
        if (rest_.size() == token.size() || !isDigit(rest_[token.size()])) return false;
        rest_.remove_prefix(token.size());
        return true;
    }
    void takeDigits(std::string& out) {
        while (digitNext()) {
            out.push_back(rest_.front());
            rest_.remove_prefix(1);
        }
    }
    bool takeSign(const Grammar& g, bool& negative) {
        // The culture's own signs first: some contain the ASCII one after a direction mark.
        if (take(g.minus) || take("-")) {
            negative = true;
            return true;
        }
        if (take(g.plus) || take("+")) return true;
        return false;
    }

  private:
    std::string_view rest_;
};

// Takes the digit counts between separators, left to right. Without a separator any length passes.
// Otherwise the last group must have the primary size, the middle ones the secondary size, and the
// first may be shorter. With sizes 3 and 2, "12,34,567" gives 2, 2, 3 and passes, while "1234,567"
// fails because 4 exceeds 2.
bool groupsWellFormed(const std::vector<int>& groups, const Grammar& g) {
    if (groups.size() < 2) return true;
    if (g.primary <= 0) return false;
    if (groups.back() != g.primary) return false;
    for (std::size_t i = 1; i + 1 < groups.size(); ++i)
        if (groups[i] != g.secondary) return false;
    return groups.front() >= 1 && groups.front() <= g.secondary;
}

// Gives nothing unless the whole trimmed text fits the grammar. Range isn't checked here; that is
// left to the conversions.
std::optional<Scanned> scan(std::string_view text, const Grammar& g) {
    Scanner s(trimWhite(text));
    Scanned out;
    s.takeSign(g, out.negative);

    std::vector<int> groups;
    int current = 0;
    for (;;) {
        if (s.digitNext()) {
            const std::size_t before = out.integer.size();
            s.takeDigits(out.integer);
            current += static_cast<int>(out.integer.size() - before);
            continue;
        }
        bool separated = false;
        // A separator counts only after a digit and before one, so ",123" and "1,,234" stop here
        // and are refused by the checks below.
        if (current > 0) {
            for (std::string_view sep : g.groups) {
                if (s.takeBeforeDigit(sep)) {
                    separated = true;
                    break;
                }
            }
        }
        if (!separated) break;
        groups.push_back(current);
        current = 0;
    }
    groups.push_back(current);
    if (!groupsWellFormed(groups, g)) return std::nullopt;

    // Digits may be absent on one side of the decimal separator: "5." and ".5" pass, a lone
    // separator doesn't.
    if (s.take(g.decimal)) s.takeDigits(out.fraction);
    if (out.integer.empty() && out.fraction.empty()) return std::nullopt;

    if (g.exponent && (s.take("e") || s.take("E"))) {
        s.takeSign(g, out.exponentNegative);
        s.takeDigits(out.exponent);
        if (out.exponent.empty()) return std::nullopt;
    }
    if (!s.atEnd()) return std::nullopt;
    return out;
}

bool isSpaceLike(std::string_view sep) {
    return sep == " " || sep == "\u00A0" || sep == "\u202F";
}

Grammar grammarOf(const CultureNumbers& c, bool fraction) {
    Grammar g;
    g.decimal = fraction ? std::string_view(c.decimalSeparator) : std::string_view();
    g.exponent = fraction;
    g.primary = c.primaryGroupSize;
    // A culture without a secondary size groups by its primary size throughout.
    g.secondary = c.secondaryGroupSize > 0 ? c.secondaryGroupSize : c.primaryGroupSize;
    g.minus = c.minusSign;
    g.plus = c.plusSign;
    if (!c.groupSeparator.empty()) g.groups.emplace_back(c.groupSeparator);
    // A keyboard types a plain space where the culture groups with a no-break one.
    if (isSpaceLike(c.groupSeparator)) g.groups.insert(g.groups.end(), {"\u202F", "\u00A0", " "});
    return g;
}

// Being noreturn, it lets callers go on to use a scanned value, or end without a return, after the
// failing branch.
[[noreturn]] void notA(std::string_view kind, std::string_view text) {
    throw core::FormatError(core::quotedExcerpt(text) + " is not " + std::string(kind));
}

// The decimal exponent of the leading digit plus one, saturated: > 0 means |value| >= 1.
std::int64_t magnitude(const Scanned& s) {
    std::int64_t exponent = 0;
    for (char c : s.exponent) {
        exponent = exponent * 10 + (c - '0');
        // Stopping here keeps a very long exponent from overflowing; its sign and rough size are
        // all that still matter.
        if (exponent > 1'000'000'000) break;
    }
    if (s.exponentNegative) exponent = -exponent;
    const std::size_t firstNonZero = s.integer.find_first_not_of('0');
    if (firstNonZero != std::string::npos)
        return static_cast<std::int64_t>(s.integer.size() - firstNonZero) + exponent;
    const std::size_t fractionNonZero = s.fraction.find_first_not_of('0');
    // All digits are zero, so the value is zero whatever the exponent, and must never look too
    // large.
    if (fractionNonZero == std::string::npos) return std::numeric_limits<std::int64_t>::min();
    return exponent - static_cast<std::int64_t>(fractionNonZero);
}

template <typename T>
T toFloating(const Scanned& s, std::string_view text) {
    std::string ascii;
    if (s.negative) ascii += '-';
    // from_chars gets a digit before the point: ".5" is rebuilt as "0.5".
    ascii += s.integer.empty() ? "0" : s.integer;
    if (!s.fraction.empty()) ascii += "." + s.fraction;
    if (!s.exponent.empty()) ascii += (s.exponentNegative ? "e-" : "e") + s.exponent;
    T value{};
    const auto [end, error] = fromChars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // The conversion reports too large and too small alike, so the magnitude decides. For a
        // double, "1e400" gives 401 and is refused; "1e-400" gives -399 and becomes a zero that
        // keeps its sign.
        if (magnitude(s) > 0) notA("a number in range", text);
        return s.negative ? -T{0} : T{0};
    }
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        notA("a number in range", text);
    return value;
}

template <typename T>
T parseFloating(const CultureNumbers& c, std::string_view text) {
    if (auto scanned = scan(text, grammarOf(c, true))) return toFloating<T>(*scanned, text);
    // Second chance for a plain ASCII point, with no grouping. Where "," is the decimal separator
    // and "." groups by three, "1.5" fails the group check and is then read as 1.5, but "1.234"
    // has already passed as 1234.
    if (c.decimalSeparator != "." && text.find(c.decimalSeparator) == std::string_view::npos) {
        Grammar point = grammarOf(c, true);
        point.decimal = ".";
        point.groups.clear();
        if (auto scanned = scan(text, point)) return toFloating<T>(*scanned, text);
    }
    notA("a number", text);
}

std::string replaceAll(std::string text, char from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == from)
            out += to;
        else
            out += c;
    }
    return out;
}

}  // namespace

std::int32_t CultureNumbers::parseInt(std::string_view text) const {
    const auto scanned = scan(text, grammarOf(*this, false));
    if (!scanned) notA("a whole number", text);
    std::int64_t value = 0;
    for (char c : scanned->integer) {
        value = value * 10 + (c - '0');
        // The limit is one above the maximum so that -2147483648 gets through; the positive
        // 2147483648 is caught after the sign is applied. Leaving early also keeps the 64-bit sum
        // from overflowing.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            notA("a whole number in range", text);
    }
    if (scanned->negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) notA("a whole number in range", text);
    return static_cast<std::int32_t>(value);
}

float CultureNumbers::parseFloat(std::string_view text) const {
    return parseFloating<float>(*this, text);
}

double CultureNumbers::parseDouble(std::string_view text) const {
    return parseFloating<double>(*this, text);
}

std::string CultureNumbers::formatFloat(float value) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? minusSign + "Infinity" : "Infinity";
    // Negative zero compares equal too, so it is written without a sign.
    if (value == 0.0f) return "0";
    char buffer[32];
#if defined(__EMSCRIPTEN__)
    std::string text(buffer, static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.7g",
                                                                    static_cast<double>(value))));
#else
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, result.ptr);
#endif
    for (char& c : text)
        if (c == 'e') c = 'E';
    text = replaceAll(std::move(text), '.', decimalSeparator);
    // Changes the exponent's minus as well as the leading one; a plus in the exponent stays ASCII.
    return replaceAll(std::move(text), '-', minusSign);
}

std::string CultureNumbers::formatInt(std::int64_t value) const {
    std::string text = std::to_string(value);
    if (value < 0) text.replace(0, 1, minusSign);
    return text;
}

std::string CultureNumbers::formatGrouped(std::int64_t value) const {
    if (value == 0) return "";
    std::string digits = formatInt(value);
    std::string sign;
    if (value < 0) {
        sign = minusSign;
        // Stripping the sign from the text, rather than negating the value, also works for the
        // lowest 64-bit integer. The sign may be several bytes long.
        digits.erase(0, minusSign.size());
    }
    if (primaryGroupSize <= 0 || groupSeparator.empty()) return sign + digits;
    const std::size_t primary = static_cast<std::size_t>(primaryGroupSize);
    const std::size_t secondary =
        secondaryGroupSize > 0 ? static_cast<std::size_t>(secondaryGroupSize) : primary;
    std::vector<std::string> groups;
    std::size_t end = digits.size();
    std::size_t size = primary;
    // Groups are cut from the right, and the strict comparison leaves at least one digit in front:
    // 123456 becomes "123" and "456", with no leading separator. With sizes 3 and 2, 1234567 gives
    // "567", then "34", and leaves "12".
    while (end > size) {
        groups.push_back(digits.substr(end - size, size));
        end -= size;
        size = secondary;
    }
    std::string out = sign + digits.substr(0, end);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) out += groupSeparator + *it;
    return out;
}

}  // namespace pm::platform
