#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gif/lzw_code_table.hpp"

namespace pm::gif {

// LZW code table for small palettes: every code has a row of child codes, one per colour-table
// slot, so a lookup is a single load with no hashing on the coder's critical path. Rows stay
// small enough for the cache up to 16 slots (128 KiB); larger palettes use LzwCodeTable.
class LzwDirectTable {
  public:
    static constexpr std::uint32_t kMaxEntries = LzwCodeTable::kMaxEntries;
    static constexpr std::uint32_t kNoCode = LzwCodeTable::kNoCode;
    static constexpr std::uint32_t kMaxInitialEntries = 16 + 2;

    // As LzwCodeTable::Cursor.
    class Cursor {
      public:
        std::uint32_t size() const { return size_; }

        std::uint32_t findOrAdd(std::uint32_t prefix, std::uint32_t index) {
            const std::size_t slot = slotOf(prefix, index);
            const std::uint16_t child = children_[slot];
            if (child != kNone) return child;
            children_[slot] = static_cast<std::uint16_t>(size_);
            slotOfCode_[size_] = static_cast<std::uint32_t>(slot);
            ++size_;
            return kNoCode;
        }

        std::uint32_t find(std::uint32_t prefix, std::uint32_t index) const {
            const std::uint16_t child = children_[slotOf(prefix, index)];
            return child == kNone ? kNoCode : child;
        }

        // Only the slots filled since the last reset are emptied, which is cheaper than the rows.
        void reset(std::uint32_t initialEntries) {
            for (std::uint32_t code = initialEntries; code < size_; ++code)
                children_[slotOfCode_[code]] = kNone;
            size_ = initialEntries;
        }

      private:
        friend class LzwDirectTable;
        Cursor(std::uint16_t* children, std::uint32_t* slotOfCode, unsigned strideShift,
               std::uint32_t size)
            : children_(children), slotOfCode_(slotOfCode), strideShift_(strideShift), size_(size) {}

        std::size_t slotOf(std::uint32_t prefix, std::uint32_t index) const {
            return (std::size_t{prefix} << strideShift_) | index;
        }

        std::uint16_t* children_;
        std::uint32_t* slotOfCode_;
        unsigned strideShift_;  // rows are a power of two wide
        std::uint32_t size_;
    };

    // `initialEntries` is 2^(n+1) + 2, at most kMaxInitialEntries.
    explicit LzwDirectTable(std::uint32_t initialEntries)
        : initial_(initialEntries),
          children_(std::size_t{kMaxEntries} << strideOf(initialEntries), kNone),
          slotOfCode_(kMaxEntries, 0),
          cursor_(children_.data(), slotOfCode_.data(), strideOf(initialEntries), initialEntries) {}

    std::uint32_t size() const { return cursor_.size(); }
    std::uint32_t initialSize() const { return initial_; }
    std::uint32_t clearCode() const { return initial_ - 2; }
    std::uint32_t endCode() const { return initial_ - 1; }

    void reset() { cursor_.reset(initial_); }

    std::uint32_t find(std::uint32_t prefix, std::uint32_t index) const {
        return cursor_.find(prefix, index);
    }

    // As LzwCodeTable::findOrAdd.
    std::uint32_t findOrAdd(std::uint32_t prefix, std::uint32_t index) {
        return cursor_.findOrAdd(prefix, index);
    }

    // As LzwCodeTable::cursor.
    Cursor cursor() const { return cursor_; }
    void keep(const Cursor& cursor) { cursor_ = cursor; }

  private:
    // Code 0 is a single colour and never anyone's child, so it can mark an empty slot.
    static constexpr std::uint16_t kNone = 0;

    static unsigned strideOf(std::uint32_t initialEntries) {
        return static_cast<unsigned>(std::countr_zero(initialEntries - 2));
    }

    std::uint32_t initial_;
    std::vector<std::uint16_t> children_;
    std::vector<std::uint32_t> slotOfCode_;
    Cursor cursor_;
};

}  // namespace pm::gif
