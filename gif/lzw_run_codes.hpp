#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif/lzw_code_table.hpp"

namespace pm::gif {

// The codes of the one-colour sequences (k), (k, k), (k, k, k), ... that a code table holds, by
// colour and length. A table only ever gains (k^(n+1)) after (k^n), so for each colour they form
// an unbroken chain from length 1 to the longest; knowing the longest is knowing all of them.
// This lets the coder take a run of one colour a code at a time instead of a pixel at a time.
class LzwRunCodes {
  public:
    // Longer than any sequence a table holds: each length past 1 takes an entry of its own.
    static constexpr std::uint32_t kRowLength = LzwCodeTable::kMaxEntries;

    // `colourSlots` is the clear code: every pixel index is below it.
    explicit LzwRunCodes(std::uint32_t colourSlots)
        : slots_(colourSlots),
          // Rows are only written from length 2 up to their longest run, so most of this is
          // never touched, and a noisy frame's rows are not even paged in.
          codes_(std::make_unique_for_overwrite<std::uint16_t[]>(std::size_t{colourSlots} *
                                                                 kRowLength)),
          longest_(colourSlots),
          longestCode_(colourSlots) {
        reset();
    }

    std::uint32_t longest(std::uint32_t colour) const { return longest_[colour]; }

    // Code of `colour` repeated `length` times, for 1 <= length <= longest(colour).
    std::uint32_t code(std::uint32_t colour, std::uint32_t length) const {
        return length == 1 ? colour : codes_[std::size_t{colour} * kRowLength + length];
    }

    // By colour, the code of its longest run: `prefix` followed by `colour` is the next run of
    // `colour` the table can gain when it is that code. Valid as long as the runs are.
    const std::uint16_t* longestCodes() const { return longestCode_.data(); }

    // The table has just added `colour` repeated one more time than the longest as `code`.
    void add(std::uint32_t colour, std::uint32_t code) {
        const std::uint32_t length = ++longest_[colour];
        codes_[std::size_t{colour} * kRowLength + length] = static_cast<std::uint16_t>(code);
        longestCode_[colour] = static_cast<std::uint16_t>(code);
    }

    // A fresh table holds each colour once.
    void reset() {
        std::fill(longest_.begin(), longest_.end(), 1u);
        for (std::uint32_t colour = 0; colour < slots_; ++colour)
            longestCode_[colour] = static_cast<std::uint16_t>(colour);
    }

  private:
    std::uint32_t slots_;
    std::unique_ptr<std::uint16_t[]> codes_;
    std::vector<std::uint32_t> longest_;
    std::vector<std::uint16_t> longestCode_;
};

}  // namespace pm::gif
