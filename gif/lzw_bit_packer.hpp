#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace pm::gif {

// Packs variable-width codes into bytes the GIF way: the first code starts at bit 0 of the first
// byte and each code continues in the next higher bits.
//
// A coder that puts many codes takes a Writer for them: a few words it can keep in registers,
// which writes every code with the same handful of instructions and no branch. The stores of
// put() on the packer itself would go through memory, and each code would wait for the last.
class LsbBitPacker {
  public:
    // Codes of at most kMaxWidth bits, written into room the packer made beforehand.
    class Writer {
      public:
        // Every code stores a whole word: its bits, and above them the partial byte's bits that
        // are still 0. The whole bytes are final; the partial one is rewritten by the next code.
        void put(std::uint32_t code, unsigned width) {
            pending_ |= static_cast<std::uint64_t>(code) << pendingBits_;
            pendingBits_ += width;
            std::memcpy(out_, &pending_, sizeof pending_);
            out_ += pendingBits_ >> 3;
            pending_ >>= pendingBits_ & ~7u;
            pendingBits_ &= 7u;
        }

      private:
        friend class LsbBitPacker;
        Writer(std::uint8_t* out, std::uint64_t pending, unsigned pendingBits)
            : out_(out), pending_(pending), pendingBits_(pendingBits) {}

        std::uint8_t* out_;
        std::uint64_t pending_;  // fewer than 8 bits, the same as the byte at out_
        unsigned pendingBits_;
    };

    static constexpr unsigned kMaxWidth = 12;
    static_assert(std::endian::native == std::endian::little, "words are stored little-endian");

    // Makes room beforehand for `codes` codes in all, so that the bytes are never moved: a
    // frame's codes would otherwise be copied about once more as the room doubles. Only the
    // room that codes reach is written, so the rest of a generous guess costs no pages.
    void expect(std::size_t codes) { bytes_.reserve(bytesFor(codes)); }

    // A writer with room for `codes` codes. The packer must not be used until it is handed back.
    Writer writer(std::size_t codes) {
        const std::size_t room = bytesFor(codes);
        if (room > bytes_.size()) {
            std::size_t grown = std::max({room, bytes_.size() * 2, kFirstSize});
            if (room <= bytes_.capacity()) grown = std::min(grown, bytes_.capacity());
            bytes_.resize(grown);
        }
        return Writer(bytes_.data() + used_, pending_, pendingBits_);
    }

    // Takes back a writer of writer() with what it wrote.
    void keep(const Writer& writer) {
        used_ = static_cast<std::size_t>(writer.out_ - bytes_.data());
        pending_ = writer.pending_;
        pendingBits_ = writer.pendingBits_;
    }

    void put(std::uint32_t code, unsigned width) {
        Writer one = writer(1);
        one.put(code, width);
        keep(one);
    }

    // The packed bytes; the unused high bits of the last byte are 0.
    std::vector<std::uint8_t> finish() && {
        bytes_.resize(used_ + (pendingBits_ > 0 ? 1 : 0));
        return std::move(bytes_);
    }

  private:
    static constexpr std::size_t kFirstSize = 256;

    // Bytes up to the end of `codes` more codes, and a word to store the last one with.
    std::size_t bytesFor(std::size_t codes) const {
        return used_ + (codes * kMaxWidth + 7) / 8 + sizeof(std::uint64_t);
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;  // whole bytes
    std::uint64_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

}  // namespace pm::gif
