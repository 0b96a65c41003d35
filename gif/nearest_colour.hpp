#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace pm::gif {

// The nearest of up to 256 colours, by squared distance, with channels in quarters of a level
// (0 to 1020) so that means between levels count. Each search goes over all of them: distance
// and index are packed in one number whose minimum is the answer (the lower index on a tie),
// which the compiler turns into a few vector instructions per eight colours, where a compare and
// branch per colour would cost several times as much.
class NearestColour {
  public:
    static constexpr std::size_t kMaxColours = 256;

    // `count` colours given by their channels in quarter levels; unused places repeat the first
    // colour, so they never win over it.
    template <typename Channel>
    void assign(std::size_t count, Channel&& channel) {
        for (std::size_t k = 0; k < kMaxColours; ++k) {
            const std::size_t from = k < count ? k : 0;
            r_[k] = channel(from, 0);
            g_[k] = channel(from, 1);
            b_[k] = channel(from, 2);
        }
    }

    [[nodiscard]] std::uint32_t find(std::int32_t r, std::int32_t g, std::int32_t b) const {
        std::uint32_t best = 0xFFFFFFFFu;
        for (std::uint32_t k = 0; k < kMaxColours; ++k) {
            const std::int32_t dr = r - r_[k], dg = g - g_[k], db = b - b_[k];
            // At most 3 x 1020^2, under 2^22: room for the index below it.
            const auto distance = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db);
            best = std::min(best, (distance << 8) | k);
        }
        return best & 0xFFu;
    }

  private:
    alignas(64) std::array<std::int32_t, kMaxColours> r_{};
    alignas(64) std::array<std::int32_t, kMaxColours> g_{};
    alignas(64) std::array<std::int32_t, kMaxColours> b_{};
};

}  // namespace pm::gif
