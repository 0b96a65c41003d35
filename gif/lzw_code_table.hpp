#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "gif/size_value.hpp"

namespace pm::gif {

// Entries of a fresh code table for `colourCount` colours: one per colour-table slot (the table
// padded to a power of two), then the clear and end codes. Two colours are coded as if there
// were four, because GIF decoders expect a minimum code size of at least 2.
constexpr std::uint32_t initialCodeTableEntries(std::uint32_t colourCount) {
    const std::uint32_t padded = std::max<std::uint32_t>(colourCount, 3);
    return (1u << (sizeValue(padded) + 1u)) + 2u;
}

// Bits per code right after a clear code, for a table that starts with `entries` entries.
constexpr unsigned startingCodeWidth(std::uint32_t entries) {
    return sizeValue(entries) + 1u;
}

// LZW code table of one frame. A sequence of colour indices is stored as (code of the sequence
// without its last index, last index), which names every sequence exactly once. The one-index
// sequences and the clear and end codes are implicit, so a reset only has to empty the hash.
class LzwCodeTable {
  public:
    static constexpr std::uint32_t kMaxEntries = 4096;  // 12-bit codes
    static constexpr std::uint32_t kNoCode = 0xFFFFFFFFu;

    // `initialEntries` is 2^(n+1) + 2 for n from 1 to 7.
    explicit LzwCodeTable(std::uint32_t initialEntries) : initial_(initialEntries) { reset(); }

    std::uint32_t size() const { return size_; }
    std::uint32_t initialSize() const { return initial_; }
    std::uint32_t clearCode() const { return initial_ - 2; }
    std::uint32_t endCode() const { return initial_ - 1; }

    void reset() {
        slots_.fill(kEmptySlot);
        size_ = initial_;
    }

    // Code of `prefix` followed by `index`, or kNoCode.
    std::uint32_t find(std::uint32_t prefix, std::uint32_t index) const {
        const std::uint32_t key = keyOf(prefix, index);
        for (std::uint32_t slot = slotOf(prefix, index);; slot = (slot + 1) & kSlotMask) {
            const std::uint32_t entry = slots_[slot];
            if (entry == kEmptySlot) return kNoCode;
            if ((entry >> kCodeBits) == key) return entry & kCodeMask;
        }
    }

    // The code of `prefix` followed by `index` when the table holds it; otherwise adds that
    // sequence under the next free code and returns kNoCode. One probe serves both, which is
    // what the coder needs for every pixel. The table must not be full.
    std::uint32_t findOrAdd(std::uint32_t prefix, std::uint32_t index) {
        const std::uint32_t key = keyOf(prefix, index);
        std::uint32_t slot = slotOf(prefix, index);
        for (;;) {
            const std::uint32_t entry = slots_[slot];
            if (entry == kEmptySlot) break;
            if ((entry >> kCodeBits) == key) return entry & kCodeMask;
            slot = (slot + 1) & kSlotMask;
        }
        slots_[slot] = (key << kCodeBits) | size_;
        ++size_;
        return kNoCode;
    }

  private:
    static constexpr unsigned kCodeBits = 12;
    static constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
    // Four times the most entries a table holds: at half load, linear probing spent more time
    // in collisions than a table of twice the size spends in the second-level cache.
    static constexpr std::uint32_t kSlots = 16384;
    static constexpr std::uint32_t kSlotMask = kSlots - 1;
    // A slot packs key (prefix << 8 | index, 20 bits) and code (12 bits). Prefixes stay below
    // 4095 because the table resets once code 4095 exists, so all ones is never a real entry.
    static constexpr std::uint32_t kEmptySlot = 0xFFFFFFFFu;

    static std::uint32_t keyOf(std::uint32_t prefix, std::uint32_t index) {
        return (prefix << 8) | index;
    }
    // The index's share of the hash does not depend on the current code, so only a shift and an
    // exclusive or stand between one lookup and the next.
    static std::uint32_t slotOf(std::uint32_t prefix, std::uint32_t index) {
        return ((prefix << (std::countr_zero(kSlots) - kCodeBits)) ^
                ((index * 0x9E3779B1u) >> (32 - std::countr_zero(kSlots)))) &
               kSlotMask;
    }

    std::array<std::uint32_t, kSlots> slots_{};
    std::uint32_t initial_;
    std::uint32_t size_ = 0;
};

}  // namespace pm::gif
