#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm::gif {

// The code stream written out as a text of '0' and '1': every code, most significant digit
// first, stands in front of the codes emitted before it. Handy for checking a stream by eye;
// the writer itself packs codes straight into bytes.

// Binary digits of `value`, most significant first, padded with '0' to `width` digits. A value
// that needs more digits keeps them all.
std::string toBinaryString(std::uint32_t value, unsigned width);

// The GIF code bytes of a code text: the text is read from its end, eight digits to a byte, the
// last digit of the text being bit 0 of the first byte. Throws std::invalid_argument on a
// character other than '0' or '1'.
std::vector<std::uint8_t> codeTextToBytes(std::string_view text);

// Collects codes as a code text. Building the text front-first would copy it once per code;
// collecting the digits lowest first and reversing once at the end gives the same text.
class CodeTextSink {
  public:
    void put(std::uint32_t code, unsigned width) {
        for (unsigned bit = 0; bit < width; ++bit)
            reversed_.push_back(((code >> bit) & 1u) ? '1' : '0');
    }
    std::string finish() &&;

  private:
    std::string reversed_;
};

}  // namespace pm::gif
