#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pm::gif {

// Packs variable-width codes into bytes the GIF way: the first code starts at bit 0 of the first
// byte and each code continues in the next higher bits. Codes collect in a 64-bit word that is
// spilled four bytes at a time, which keeps the work per code constant.
class LsbBitPacker {
  public:
    void put(std::uint32_t code, unsigned width) {
        pending_ |= static_cast<std::uint64_t>(code) << pendingBits_;
        pendingBits_ += width;
        if (pendingBits_ >= 32) spillWord();
    }

    // The packed bytes; the unused high bits of the last byte are 0.
    std::vector<std::uint8_t> finish() && {
        while (pendingBits_ > 0) {
            reserve(1);
            bytes_[used_++] = static_cast<std::uint8_t>(pending_);
            pending_ >>= 8;
            pendingBits_ = pendingBits_ > 8 ? pendingBits_ - 8 : 0;
        }
        bytes_.resize(used_);
        return std::move(bytes_);
    }

  private:
    void spillWord() {
        reserve(4);
        std::uint8_t* out = bytes_.data() + used_;
        out[0] = static_cast<std::uint8_t>(pending_);
        out[1] = static_cast<std::uint8_t>(pending_ >> 8);
        out[2] = static_cast<std::uint8_t>(pending_ >> 16);
        out[3] = static_cast<std::uint8_t>(pending_ >> 24);
        used_ += 4;
        pending_ >>= 32;
        pendingBits_ -= 32;
    }

    void reserve(std::size_t more) {
        if (used_ + more > bytes_.size())
            bytes_.resize(std::max<std::size_t>(256, bytes_.size() * 2));
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
    std::uint64_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

}  // namespace pm::gif
