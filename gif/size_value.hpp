#pragma once

#include <bit>
#include <cstdint>

namespace pm::gif {

// The GIF "size" field for a table of `count` entries: ceil(log2 count) - 1, so that
// 2^(value + 1) is the smallest power of two that holds them. Kept modulo 256 like the 8-bit
// field it fills: one entry gives 255, and no entries give 0.
constexpr std::uint8_t sizeValue(std::uint32_t count) {
    if (count == 0) return 0;
    const auto ceilLog2 = static_cast<unsigned>(std::bit_width(count - 1));
    return static_cast<std::uint8_t>((ceilLog2 + 255u) % 256u);
}

}  // namespace pm::gif
