/*
 * Combines partly filled styles into one and reads hex colours. Resolving a name walks from that
 * style down its bases through the sheet, then merges back up so that the more specific style
 * wins. An unknown name or base just ends the walk, while a malformed colour throws.
 */
#include "engine/style.hpp"

#include <set>
#include <stdexcept>
#include <vector>

namespace pm::engine {
namespace {

template <class T>
void take(std::optional<T>& into, const std::optional<T>& over) {
    // An empty optional means "not set" and leaves the value alone; an explicit false or 0 is set
    // and so overrides.
    if (over) into = over;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Style Style::mergedWith(const Style& over) const {
    Style s = *this;
    take(s.background, over.background);
    take(s.foreground, over.foreground);
    take(s.border, over.border);
    take(s.accent, over.accent);
    take(s.borderWidth, over.borderWidth);
    take(s.cornerRadius, over.cornerRadius);
    take(s.fontSize, over.fontSize);
    take(s.bold, over.bold);
    take(s.align, over.align);
    take(s.valign, over.valign);
    take(s.padding, over.padding);
    take(s.wrap, over.wrap);
    take(s.tabStop, over.tabStop);
    // The base name is merged like any field, so a resolved style still carries one although its
    // chain is already applied.
    take(s.base, over.base);
    return s;
}

Style resolveStyle(const StyleSheet& sheet, const std::string& name) {
    // Collect the chain from the named style down to its last base, then apply it base first.
    std::vector<const Style*> chain;
    std::set<std::string> seen;
    std::string current = name;
    // The insert fails on a name already visited: with a based on b and b on a, the chain is a, b
    // and the loop ends.
    while (seen.insert(current).second) {
        const auto it = sheet.find(current);
        if (it == sheet.end()) break;
        chain.push_back(&it->second);
        if (!it->second.base) break;
        current = *it->second.base;
    }
    Style out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out = out.mergedWith(**it);
    return out;
}

Color parseColor(const std::string& text) {
    const auto fail = [&text]() {
        return std::invalid_argument("bad colour \"" + text +
                                     "\" (expected #rgb, #rrggbb or #rrggbbaa)");
    };
    if (text.empty() || text[0] != '#') throw fail();
    std::vector<int> digits;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int d = hexDigit(text[i]);
        if (d < 0) throw fail();
        digits.push_back(d);
    }
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v); };
    Color c;
    switch (digits.size()) {
        case 3:
            // One digit stands for itself doubled, and 17 is 16 + 1: f gives 255, 2 gives 34
            // (0x22).
            c.r = byte(digits[0] * 17);
            c.g = byte(digits[1] * 17);
            c.b = byte(digits[2] * 17);
            return c;
        case 6:
        case 8:
            c.r = byte(digits[0] * 16 + digits[1]);
            c.g = byte(digits[2] * 16 + digits[3]);
            c.b = byte(digits[4] * 16 + digits[5]);
            // With six digits alpha keeps its default of 255, fully opaque.
            if (digits.size() == 8) c.a = byte(digits[6] * 16 + digits[7]);
            return c;
        default:
            throw fail();
    }
}

}  // namespace pm::engine
