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
// sequences and the clear and end codes are implicit.
//
// The children of the codes below kRoots, where most lookups of a noisy frame start, have a row
// each, and a bit per child says whether it is there: the bits fit the first-level cache where
// the rows do not, so the usual answer, "not there", takes one load from it and no probing.
// Longer prefixes are hashed. A reset empties the bits and the hash slots filled since the last
// one; a row entry whose bit is clear is never read, so the rows are not emptied at all.
class LzwCodeTable {
    struct Arrays;

  public:
    static constexpr std::uint32_t kMaxEntries = 4096;  // 12-bit codes
    static constexpr std::uint32_t kNoCode = 0xFFFFFFFFu;

    // The table as a few words for the coder's busiest loop, which keeps them in registers
    // while it codes a piece, and then hands them back with keep().
    class Cursor {
      public:
        std::uint32_t size() const { return size_; }

        // The code of `prefix` followed by `index` when the table holds it; otherwise adds that
        // sequence under the next free code and returns kNoCode. One probe serves both, which
        // is what the coder needs for every pixel. The table must not be full.
        std::uint32_t findOrAdd(std::uint32_t prefix, std::uint32_t index) {
            if (prefix < kRoots) {
                const std::uint32_t place = rootSlotOf(prefix, index);
                std::uint64_t& word = arrays_->rootBits[place / 64];
                const std::uint64_t bit = std::uint64_t{1} << (place % 64);
                if ((word & bit) != 0) return arrays_->rootChildren[place];
                word |= bit;
                arrays_->rootChildren[place] = static_cast<std::uint16_t>(size_);
                ++size_;
                return kNoCode;
            }
            const std::uint32_t key = keyOf(prefix, index);
            std::uint32_t slot = slotOf(prefix, index);
            for (;; slot = (slot + 1) & kSlotMask) {
                const std::uint32_t entry = arrays_->slots[slot];
                if (entry == kEmpty) break;
                if ((entry >> kCodeBits) == key) return entry & kCodeMask;
            }
            arrays_->slots[slot] = (key << kCodeBits) | size_;
            arrays_->filledSlots[arrays_->filled++] = static_cast<std::uint16_t>(slot);
            ++size_;
            return kNoCode;
        }

        std::uint32_t find(std::uint32_t prefix, std::uint32_t index) const {
            if (prefix < kRoots) {
                const std::uint32_t place = rootSlotOf(prefix, index);
                const bool there = ((arrays_->rootBits[place / 64] >> (place % 64)) & 1u) != 0;
                return there ? arrays_->rootChildren[place] : kNoCode;
            }
            const std::uint32_t key = keyOf(prefix, index);
            for (std::uint32_t slot = slotOf(prefix, index);; slot = (slot + 1) & kSlotMask) {
                const std::uint32_t entry = arrays_->slots[slot];
                if (entry == kEmpty) return kNoCode;
                if ((entry >> kCodeBits) == key) return entry & kCodeMask;
            }
        }

        void reset(std::uint32_t initialEntries) {
            std::fill_n(arrays_->rootBits, kRootWords, std::uint64_t{0});
            for (std::uint32_t i = 0; i < arrays_->filled; ++i)
                arrays_->slots[arrays_->filledSlots[i]] = kEmpty;
            arrays_->filled = 0;
            size_ = initialEntries;
        }

      private:
        friend class LzwCodeTable;
        Cursor(Arrays* arrays, std::uint32_t size) : arrays_(arrays), size_(size) {}

        Arrays* arrays_;
        std::uint32_t size_;
    };

    // `initialEntries` is 2^(n+1) + 2 for n from 1 to 7.
    explicit LzwCodeTable(std::uint32_t initialEntries)
        : arrays_(std::make_unique<Arrays>()),
          initial_(initialEntries),
          cursor_(arrays_.get(), initialEntries) {}

    std::uint32_t size() const { return cursor_.size(); }
    std::uint32_t initialSize() const { return initial_; }
    std::uint32_t clearCode() const { return initial_ - 2; }
    std::uint32_t endCode() const { return initial_ - 1; }

    void reset() { cursor_.reset(initial_); }

    // Code of `prefix` followed by `index`, or kNoCode.
    std::uint32_t find(std::uint32_t prefix, std::uint32_t index) const {
        return cursor_.find(prefix, index);
    }

    // As Cursor::findOrAdd.
    std::uint32_t findOrAdd(std::uint32_t prefix, std::uint32_t index) {
        return cursor_.findOrAdd(prefix, index);
    }

    // The table must not be used until the cursor is handed back.
    Cursor cursor() const { return cursor_; }
    void keep(const Cursor& cursor) { cursor_ = cursor; }

  private:
    static constexpr unsigned kCodeBits = 12;
    static constexpr std::uint32_t kCodeMask = (1u << kCodeBits) - 1;
    // Eight times the most entries a table holds: the probes that run into another key's slot
    // cost more than the larger table's misses in the first-level cache.
    static constexpr std::uint32_t kSlots = 32768;
    static constexpr std::uint32_t kSlotMask = kSlots - 1;
    // A slot packs key (prefix << 8 | index, 20 bits) and code (12 bits). 0 is a free slot: it
    // names code 0, a single colour, which is nobody's child.
    static constexpr std::uint32_t kEmpty = 0;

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

    // Codes below kRoots have a row of 256 children: the single colours are among them.
    static constexpr std::uint32_t kRoots = 258;
    static constexpr std::uint32_t kRootSlots = kRoots << 8;
    static constexpr std::uint32_t kRootWords = kRootSlots / 64;
    static std::uint32_t rootSlotOf(std::uint32_t prefix, std::uint32_t index) {
        return (prefix << 8) | index;
    }

    // In one block, so that the coder's loop reaches all of them from one register; on the heap,
    // as the coder lives on the stack: 268 KiB.
    struct Arrays {
        std::uint64_t rootBits[kRootWords];
        // Never read where no bit is set.
        std::uint16_t rootChildren[kRootSlots];
        std::uint32_t slots[kSlots];
        std::uint16_t filledSlots[kMaxEntries];  // the hash slots filled since the last reset
        std::uint32_t filled;
    };

    std::unique_ptr<Arrays> arrays_;
    std::uint32_t initial_;
    Cursor cursor_;
};

}  // namespace pm::gif
