#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gif/pixel.hpp"

namespace pm::gif {

// Colour -> colour-table index. The coder looks up every pixel of every frame here, so it is an
// open-addressing table on the packed RGB value rather than a node-based map. A slot holds key
// and index together, so a lookup is one load. For a palette-sized set the table picks its hash
// so that every colour sits in its own home slot: a lookup then never probes, and never
// mispredicts on busy images.
class PixelIndexMap {
  public:
    PixelIndexMap();

    // Refuses a pixel that is already present (returns false and keeps the old index).
    bool insert(const Pixel& pixel, std::uint32_t index);

    std::optional<std::uint32_t> find(const Pixel& pixel) const {
        return findPacked(packRgb(pixel));
    }

    std::optional<std::uint32_t> findPacked(std::uint32_t rgb) const {
        const std::uint32_t key = rgb | kUsed;
        for (std::size_t slot = slotOf(rgb);; slot = (slot + 1) & mask_) {
            const std::uint64_t entry = slots_[slot];
            if (static_cast<std::uint32_t>(entry) == key) return indexOf(entry);
            if (entry == kEmpty) return std::nullopt;
        }
    }

    // Writes the index of each pixel to `out` (as wide as `pixels`; indices must fit a byte) and
    // returns how many were found before the first unknown pixel. This is the coder's bulk path:
    // eight pixels of one colour cost one lookup, and other pixels one load each.
    std::size_t indicesOf(std::span<const Pixel> pixels, std::uint8_t* out) const;

    bool contains(const Pixel& pixel) const { return find(pixel).has_value(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

  private:
    // The low half of a slot is the key with a bit above the 24 colour bits, so that an empty
    // slot (all zero) never equals a key; the high half is the index.
    static constexpr std::uint64_t kEmpty = 0;
    static constexpr std::uint32_t kUsed = 1u << 24;

    static std::uint32_t indexOf(std::uint64_t entry) {
        return static_cast<std::uint32_t>(entry >> 32);
    }
    std::size_t slotOf(std::uint32_t rgb) const {
        return static_cast<std::size_t>((rgb * multiplier_) >> shift_);
    }
    // Places `entry` and returns whether its home slot was free.
    bool place(std::uint64_t entry);
    // Places every entry again into `slots` slots with the current multiplier; returns whether
    // each found its home slot free.
    bool rehash(std::size_t slots);
    // After a collision: looks for a multiplier, then a larger table, that separates them all.
    void separate();

    std::vector<std::uint64_t> slots_;
    std::uint32_t multiplier_ = 0x9E3779B1u;  // Fibonacci hashing to begin with
    std::size_t mask_ = 0;
    unsigned shift_ = 0;
    std::size_t size_ = 0;
};

}  // namespace pm::gif
