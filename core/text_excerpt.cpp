/*
 * Turns arbitrary bytes into a short quoted text for messages. quotedExcerpt walks the input one
 * unit at a time, asking utf8Length whether a non-ASCII byte starts a valid sequence, and either
 * copies the unit or escapes it. The limit is tested before a unit is written, so no sequence is
 * split.
 */
#include "core/text_excerpt.hpp"

namespace pm::core {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
std::size_t utf8Length(std::string_view s) {
    // Plain char may be signed, which would make the comparisons with values from 0x80 up fail.
    // `s` must not be empty, as the lead byte is read at once.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t n = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. E0 80 80 has the right
    // bit pattern but decodes to 0, below the minimum of 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string quotedExcerpt(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "'";
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = c >= 0x80 ? utf8Length(text.substr(i)) : 1;
        // The limit counts input bytes, not output; one escaped as \xNN takes four characters. An
        // invalid byte (n of 0) counts as one, so the loop always advances.
        if (i + (n == 0 ? 1 : n) > maxBytes) break;
        if (n > 1) {
            out.append(text.substr(i, n));
        } else if (c == '\'' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        i += n == 0 ? 1 : n;
    }
    out += '\'';
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace pm::core
