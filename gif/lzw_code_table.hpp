#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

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
// sequences and the clear and end codes are implicit, so a reset only has to empty what was added.
class LzwCodeTable {
  public:
    static constexpr std::uint32_t kMaxEntries = 4096;  // 12-bit codes
    static constexpr std::uint32_t kNoCode = 0xFFFFFFFFu;

    // `initialEntries` is 2^(n+1) + 2 for n from 1 to 7.
    explicit LzwCodeTable(std::uint32_t initialEntries)
        : rootChildren_(std::make_unique<std::uint16_t[]>(kRootSlots)),
          slots_(std::make_unique_for_overwrite<std::uint32_t[]>(kSlots)),
          initial_(initialEntries),
          size_(initial_) {
        std::fill_n(slots_.get(), kSlots, kEmptySlot);
    }

    std::uint32_t size() const { return size_; }
    std::uint32_t initialSize() const { return initial_; }
    std::uint32_t clearCode() const { return initial_ - 2; }
    std::uint32_t endCode() const { return initial_ - 1; }

    // Only the slots filled since the last reset are emptied: far fewer than the slots.
    void reset() {
        for (std::uint32_t code = initial_; code < size_; ++code) {
            const std::uint32_t slot = slotOfCode_[code];
            if (slot < kSlots)
                slots_[slot] = kEmptySlot;
            else
                rootChildren_[slot - kSlots] = kNoRootChild;
        }
        size_ = initial_;
    }

    // Code of `prefix` followed by `index`, or kNoCode.
    std::uint32_t find(std::uint32_t prefix, std::uint32_t index) const {
        if (prefix < kRoots) {
            const std::uint16_t child = rootChildren_[rootSlotOf(prefix, index)];
            return child == kNoRootChild ? kNoCode : child;
        }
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
        if (prefix < kRoots) {
            const std::uint32_t slot = rootSlotOf(prefix, index);
            const std::uint16_t child = rootChildren_[slot];
            if (child != kNoRootChild) return child;
            rootChildren_[slot] = static_cast<std::uint16_t>(size_);
            slotOfCode_[size_] = kSlots + slot;
            ++size_;
            return kNoCode;
        }
        const std::uint32_t key = keyOf(prefix, index);
        std::uint32_t slot = slotOf(prefix, index);
        for (;;) {
            const std::uint32_t entry = slots_[slot];
            if (entry == kEmptySlot) break;
            if ((entry >> kCodeBits) == key) return entry & kCodeMask;
            slot = (slot + 1) & kSlotMask;
        }
        slots_[slot] = (key << kCodeBits) | size_;
        slotOfCode_[size_] = slot;
        ++size_;
        return kNoCode;
    }

  private:
    static constexpr unsigned kCodeBits = 12;
    static constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
    // Eight times the most entries a table holds: the probes that run into another key's slot
    // cost more than the larger table's misses in the first-level cache.
    static constexpr std::uint32_t kSlots = 32768;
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

    // Children of the codes below kRoots, a row of 256 each: the single colours are among them,
    // and most lookups of noisy frames start at a single colour, so a row answers them in one
    // load with no probing. 0 is free: a child's code is past the single colours.
    static constexpr std::uint32_t kRoots = 258;
    static constexpr std::uint32_t kRootSlots = kRoots << 8;
    static constexpr std::uint16_t kNoRootChild = 0;
    static std::uint32_t rootSlotOf(std::uint32_t prefix, std::uint32_t index) {
        return (prefix << 8) | index;
    }

    // On the heap: the coder lives on the stack, and both arrays together are 260 KiB.
    std::unique_ptr<std::uint16_t[]> rootChildren_;
    std::unique_ptr<std::uint32_t[]> slots_;
    // Where each code of the current table was filed: a hash slot, or kSlots + its root slot.
    std::array<std::uint32_t, kMaxEntries> slotOfCode_;
    std::uint32_t initial_;
    std::uint32_t size_ = 0;
};

}  // namespace pm::gif
