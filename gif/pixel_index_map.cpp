#include "gif/pixel_index_map.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace pm::gif {

namespace {
// A full 256-colour table fills one slot in 16, so probes rarely collide (and mispredict).
constexpr std::size_t kInitialSlots = 4096;
}  // namespace

PixelIndexMap::PixelIndexMap()
    : keys_(kInitialSlots, kEmpty),
      indices_(kInitialSlots, 0),
      mask_(kInitialSlots - 1),
      shift_(32u - static_cast<unsigned>(std::countr_zero(kInitialSlots))) {}

bool PixelIndexMap::insert(const Pixel& pixel, std::uint32_t index) {
    if (contains(pixel)) return false;
    if ((size_ + 1) * 2 > keys_.size()) grow();
    const std::uint32_t rgb = packRgb(pixel);
    std::size_t slot = slotOf(rgb);
    while (keys_[slot] != kEmpty) slot = (slot + 1) & mask_;
    keys_[slot] = rgb + 1;
    indices_[slot] = index;
    ++size_;
    return true;
}

std::size_t PixelIndexMap::indicesOf(std::span<const Pixel> pixels, std::uint8_t* out) const {
    static_assert(sizeof(Pixel) == 3, "pixels are read as packed bytes");
    constexpr std::size_t kGroup = 8;  // 24 bytes: three 64-bit words
    // Locals, because the byte stores to `out` could otherwise alias the table's fields.
    const std::uint32_t* const keys = keys_.data();
    const std::uint32_t* const indices = indices_.data();
    const std::size_t mask = mask_;
    const unsigned shift = shift_;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    const std::size_t count = pixels.size();

    // The last colour seen, repeated over a group, so that a group of eight pixels of that
    // colour costs three compares. One branch per group stays predictable on flat areas and on
    // noise alike, where a test per pixel would mispredict on noise of few colours.
    std::uint64_t run[3] = {};
    std::uint8_t runIndex = 0;
    bool haveRun = false;

    std::size_t i = 0;
    while (i < count) {
        if (haveRun && i + kGroup <= count) {
            std::uint64_t words[3];
            std::memcpy(words, bytes + 3 * i, sizeof words);
            if (((words[0] ^ run[0]) | (words[1] ^ run[1]) | (words[2] ^ run[2])) == 0) {
                std::memset(out + i, runIndex, kGroup);
                i += kGroup;
                continue;
            }
        }
        const std::size_t groupEnd = std::min(i + kGroup, count);
        for (; i < groupEnd; ++i) {
            const std::uint32_t rgb = packRgb(pixels[i]);
            std::size_t slot = static_cast<std::size_t>((rgb * 0x9E3779B1u) >> shift) & mask;
            while (keys[slot] != rgb + 1) {
                if (keys[slot] == kEmpty) return i;
                slot = (slot + 1) & mask;
            }
            out[i] = static_cast<std::uint8_t>(indices[slot]);
        }
        if (out[i - 1] != runIndex || !haveRun) {
            unsigned char pattern[3 * kGroup];
            for (std::size_t p = 0; p < kGroup; ++p)
                std::memcpy(pattern + 3 * p, bytes + 3 * (i - 1), 3);
            std::memcpy(run, pattern, sizeof run);
            runIndex = out[i - 1];
            haveRun = true;
        }
    }
    return count;
}

void PixelIndexMap::grow() {
    std::vector<std::uint32_t> oldKeys(keys_.size() * 2, kEmpty);
    std::vector<std::uint32_t> oldIndices(indices_.size() * 2, 0);
    oldKeys.swap(keys_);
    oldIndices.swap(indices_);
    mask_ = keys_.size() - 1;
    --shift_;
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == kEmpty) continue;
        std::size_t slot = slotOf(oldKeys[i] - 1);
        while (keys_[slot] != kEmpty) slot = (slot + 1) & mask_;
        keys_[slot] = oldKeys[i];
        indices_[slot] = oldIndices[i];
    }
}

}  // namespace pm::gif
