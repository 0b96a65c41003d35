#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gif/lzw_code_table.hpp"

namespace pm::gif {

// LZW code table for large palettes. After every code the coder starts again from a single
// colour, so on busy images most lookups have a one-colour prefix: those children sit in a
// direct table (a row per colour, one slot per colour, 128 KiB at 256 colours), reached with one
// load and no probing; the rest go to the hash of LzwCodeTable, which then holds fewer entries
// and collides less. Whether a prefix is one colour follows from whether the last pixel ended a
// code, so that branch is one the processor predicts well. (Keeping each longer code's first
// few children beside it instead of in the hash was slower: the loop over them branches.)
class LzwRootedTable {
  public:
    static constexpr std::uint32_t kMaxEntries = LzwCodeTable::kMaxEntries;
    static constexpr std::uint32_t kNoCode = LzwCodeTable::kNoCode;

    // `initialEntries` is 2^(n+1) + 2 for n from 1 to 7.
    explicit LzwRootedTable(std::uint32_t initialEntries)
        : initial_(initialEntries),
          colourSlots_(initialEntries - 2),
          strideShift_(static_cast<unsigned>(std::countr_zero(initialEntries - 2))),
          roots_(std::size_t{colourSlots_} << strideShift_, kNone),
          hash_(initialEntries),
          size_(initialEntries) {
        filledRoots_.reserve(kMaxEntries);
    }

    std::uint32_t size() const { return size_; }
    std::uint32_t initialSize() const { return initial_; }
    std::uint32_t clearCode() const { return initial_ - 2; }
    std::uint32_t endCode() const { return initial_ - 1; }

    void reset() {
        for (const std::uint32_t slot : filledRoots_) roots_[slot] = kNone;
        filledRoots_.clear();
        hash_.reset();
        size_ = initial_;
    }

    std::uint32_t find(std::uint32_t prefix, std::uint32_t index) const {
        if (prefix < colourSlots_) {
            const std::uint16_t child = roots_[rootSlot(prefix, index)];
            return child == kNone ? kNoCode : child;
        }
        return hash_.find(prefix, index);
    }

    // As LzwCodeTable::findOrAdd.
    std::uint32_t findOrAdd(std::uint32_t prefix, std::uint32_t index) {
        if (prefix < colourSlots_) {
            const std::uint32_t slot = rootSlot(prefix, index);
            const std::uint16_t child = roots_[slot];
            if (child != kNone) return child;
            roots_[slot] = static_cast<std::uint16_t>(size_);
            filledRoots_.push_back(slot);
            ++size_;
            return kNoCode;
        }
        const std::uint32_t found = hash_.findOrAddAs(prefix, index, size_);
        if (found == kNoCode) ++size_;
        return found;
    }

  private:
    // Code 0 is a single colour and never anyone's child, so it can mark an empty slot.
    static constexpr std::uint16_t kNone = 0;

    std::uint32_t rootSlot(std::uint32_t prefix, std::uint32_t index) const {
        return (prefix << strideShift_) | index;
    }

    std::uint32_t initial_;
    std::uint32_t colourSlots_;
    unsigned strideShift_;
    std::vector<std::uint16_t> roots_;
    std::vector<std::uint32_t> filledRoots_;  // emptied again on reset
    LzwCodeTable hash_;
    std::uint32_t size_;
};

}  // namespace pm::gif
