#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pm::gif {

// The nearest of up to 256 colours, by squared distance, with channels in quarters of a level
// (0 to 1020) so that means between levels count. Each search goes over all of them: distance
// and index are packed in one number whose minimum is the answer (the lower index on a tie),
// which the compiler turns into a few vector instructions per four or eight colours, where a
// compare and branch per colour would cost several times as much. The arithmetic is in float:
// 32-bit integer multiplies are slow on the vector units every x86-64 has.
class NearestColour {
  public:
    static constexpr std::size_t kMaxColours = 256;

    // `count` colours given by their channels in quarter levels; unused places repeat the first
    // colour, so they never win over it.
    template <typename Channel>
    void assign(std::size_t count, Channel&& channel) {
        for (std::size_t k = 0; k < kMaxColours; ++k) {
            const std::size_t from = k < count ? k : 0;
            r_[k] = static_cast<float>(channel(from, 0));
            g_[k] = static_cast<float>(channel(from, 1));
            b_[k] = static_cast<float>(channel(from, 2));
        }
    }

    [[nodiscard]] std::uint32_t find(std::int32_t r, std::int32_t g, std::int32_t b) const {
        const auto fr = static_cast<float>(r), fg = static_cast<float>(g),
                   fb = static_cast<float>(b);
        std::int32_t best = 0x7FFFFFFF;
        for (std::uint32_t k = 0; k < kMaxColours; ++k) {
            const float dr = fr - r_[k], dg = fg - g_[k], db = fb - b_[k];
            // A distance of at most 3 x 1020^2 is a float whose bits, as an integer, keep its
            // order; the lowest eight bits (a part in 2^15 of it) give way to the index.
            // memcpy, not bit_cast, which not every library of the forms has; same code.
            const float distance = dr * dr + dg * dg + db * db;
            std::int32_t bits;
            std::memcpy(&bits, &distance, sizeof bits);
            best = std::min(best, (bits & ~0xFF) | static_cast<std::int32_t>(k));
        }
        return static_cast<std::uint32_t>(best) & 0xFFu;
    }

  private:
    alignas(64) std::array<float, kMaxColours> r_{};
    alignas(64) std::array<float, kMaxColours> g_{};
    alignas(64) std::array<float, kMaxColours> b_{};
};

}  // namespace pm::gif
