#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace pm::gif {

// One colour, byte for byte as it goes into the GIF colour table.
struct Pixel {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// The three bytes as one 24-bit number; used as the key of colour lookups.
constexpr std::uint32_t packRgb(const Pixel& pixel) {
    return static_cast<std::uint32_t>(pixel.Red) | (static_cast<std::uint32_t>(pixel.Green) << 8) |
           (static_cast<std::uint32_t>(pixel.Blue) << 16);
}

}  // namespace pm::gif

template <>
struct std::hash<pm::gif::Pixel> {
    std::size_t operator()(const pm::gif::Pixel& pixel) const noexcept {
        return std::hash<std::uint32_t>{}(pm::gif::packRgb(pixel));
    }
};
