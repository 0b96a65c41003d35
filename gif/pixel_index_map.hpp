#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gif/pixel.hpp"

namespace pm::gif {

// Colour -> colour-table index. The coder looks up every pixel of every frame here, so it is an
// open-addressing table on the packed RGB value rather than a node-based map.
class PixelIndexMap {
  public:
    PixelIndexMap();

    // Refuses a pixel that is already present (returns false and keeps the old index).
    bool insert(const Pixel& pixel, std::uint32_t index);

    std::optional<std::uint32_t> find(const Pixel& pixel) const {
        return findPacked(packRgb(pixel));
    }

    std::optional<std::uint32_t> findPacked(std::uint32_t rgb) const {
        for (std::size_t slot = slotOf(rgb);; slot = (slot + 1) & mask_) {
            const std::uint32_t key = keys_[slot];
            if (key == rgb + 1) return indices_[slot];
            if (key == kEmpty) return std::nullopt;
        }
    }

    // Writes the index of each pixel to `out` (as wide as `pixels`; indices must fit a byte) and
    // returns how many were found before the first unknown pixel. This is the coder's bulk path:
    // the table stays in registers and a run of one colour costs a compare per pixel.
    std::size_t indicesOf(std::span<const Pixel> pixels, std::uint8_t* out) const;

    bool contains(const Pixel& pixel) const { return find(pixel).has_value(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

  private:
    static constexpr std::uint32_t kEmpty = 0;  // keys are stored plus one, so 0 is free

    std::size_t slotOf(std::uint32_t rgb) const {
        // Fibonacci hashing spreads the neighbouring colours of a palette over the table.
        return static_cast<std::size_t>((rgb * 0x9E3779B1u) >> shift_) & mask_;
    }
    void grow();

    std::vector<std::uint32_t> keys_;
    std::vector<std::uint32_t> indices_;
    std::size_t mask_ = 0;
    unsigned shift_ = 0;
    std::size_t size_ = 0;
};

}  // namespace pm::gif
