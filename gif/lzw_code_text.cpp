/*
 * Turns code values into binary digits and a digit text back into bytes. The first code emitted
 * stands at the end of the text, so the sink collects digits backwards and the byte conversion
 * reads from the end.
 */
#include "gif/lzw_code_text.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <utility>

namespace pm::gif {

std::string toBinaryString(std::uint32_t value, unsigned width) {
    // Width is a minimum: 5 with width 2 still gives 101, and 0 with width 0 gives an empty text.
    const auto digits = std::max(width, static_cast<unsigned>(std::bit_width(value)));
    std::string text(digits, '0');
    for (unsigned bit = 0; bit < digits; ++bit) {
        if ((value >> bit) & 1u) text[digits - 1 - bit] = '1';
    }
    return text;
}

std::vector<std::uint8_t> codeTextToBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 7) / 8);
    unsigned current = 0;
    unsigned bitsInCurrent = 0;
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit) {
        if (*digit != '0' && *digit != '1') {
            throw std::invalid_argument(std::string("code text holds '") + *digit +
                                        "'; only '0' and '1' are allowed");
        }
        if (*digit == '1') current |= 1u << bitsInCurrent;
        if (++bitsInCurrent == 8) {
            bytes.push_back(static_cast<std::uint8_t>(current));
            current = 0;
            bitsInCurrent = 0;
        }
    }
    // Ten digits give two bytes, the second holding two digits under six zero bits.
    if (bitsInCurrent > 0) bytes.push_back(static_cast<std::uint8_t>(current));
    return bytes;
}

std::string CodeTextSink::finish() && {
    std::reverse(reversed_.begin(), reversed_.end());
    return std::move(reversed_);
}

}  // namespace pm::gif
