#include "gif/pixel_index_map.hpp"

#include <bit>
#include <cstring>

namespace pm::gif {

namespace {
constexpr std::size_t kInitialSlots = 4096;
constexpr std::uint32_t kRgbMask = 0xFFFFFFu;
// Sets up to this size get a table where no two colours share a home slot: 256 colours need
// about 16384 slots for that. Larger sets probe as usual.
constexpr std::size_t kSeparatedSize = 256;
constexpr std::size_t kMaxSeparatedSlots = 65536;
constexpr int kMultipliersPerSize = 24;
}  // namespace

PixelIndexMap::PixelIndexMap()
    : slots_(kInitialSlots, kEmpty),
      mask_(kInitialSlots - 1),
      shift_(32u - static_cast<unsigned>(std::countr_zero(kInitialSlots))) {}

bool PixelIndexMap::insert(const Pixel& pixel, std::uint32_t index) {
    if (contains(pixel)) return false;
    if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.size() * 2);
    const bool home = place((static_cast<std::uint64_t>(index) << 32) | (packRgb(pixel) | kUsed));
    ++size_;
    if (!home && size_ <= kSeparatedSize) separate();
    return true;
}

bool PixelIndexMap::place(std::uint64_t entry) {
    std::size_t slot = slotOf(static_cast<std::uint32_t>(entry) & kRgbMask);
    const bool home = slots_[slot] == kEmpty;
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask_;
    slots_[slot] = entry;
    return home;
}

bool PixelIndexMap::rehash(std::size_t slots) {
    std::vector<std::uint64_t> old(slots, kEmpty);
    old.swap(slots_);
    mask_ = slots - 1;
    shift_ = 32u - static_cast<unsigned>(std::countr_zero(slots));
    bool allHome = true;
    for (const std::uint64_t entry : old) {
        if (entry != kEmpty) allHome &= place(entry);
    }
    return allHome;
}

void PixelIndexMap::separate() {
    const std::uint32_t first = multiplier_;
    for (std::size_t slots = slots_.size(); slots <= kMaxSeparatedSlots; slots *= 2) {
        std::uint32_t multiplier = first;
        for (int attempt = 0; attempt < kMultipliersPerSize; ++attempt) {
            multiplier_ = multiplier;
            if (rehash(slots)) return;
            multiplier = (multiplier + 0x6A09E668u) | 1u;  // odd, and bits well mixed
        }
    }
    // Rare: keep the collisions, which probing resolves.
    multiplier_ = first;
    rehash(slots_.size());
}

std::size_t PixelIndexMap::indicesOf(std::span<const Pixel> pixels, std::uint8_t* out) const {
    static_assert(sizeof(Pixel) == 3, "pixels are read as packed bytes");
    static_assert(std::endian::native == std::endian::little, "words are cut into pixels in order");
    constexpr std::size_t kGroup = 8;  // 24 bytes: three 64-bit words
    // Locals, because the byte stores to `out` could otherwise alias the table's fields.
    const std::uint64_t* const slots = slots_.data();
    const std::size_t mask = mask_;
    const unsigned shift = shift_;
    const std::uint32_t multiplier = multiplier_;
    const auto* const bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    const std::size_t count = pixels.size();

    // Index of one colour, or -1. The home slot almost always holds it.
    const auto lookup = [&](std::uint32_t rgb) -> int {
        const std::uint32_t key = rgb | kUsed;
        std::size_t slot = (rgb * multiplier) >> shift;
        for (;;) {
            const std::uint64_t entry = slots[slot];
            if (static_cast<std::uint32_t>(entry) == key) return static_cast<int>(entry >> 32);
            if (entry == kEmpty) return -1;
            slot = (slot + 1) & mask;
        }
    };

    const auto load = [](const unsigned char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    };

    std::size_t i = 0;
    for (; i + kGroup <= count; i += kGroup) {
        const unsigned char* group = bytes + 3 * i;
        const std::uint64_t w0 = load(group);
        const std::uint64_t w1 = load(group + 8);
        const std::uint64_t w2 = load(group + 16);
        // Eight equal pixels are 24 bytes that repeat every three: compare the words with
        // themselves three bytes on (bytes 0-7 with 3-10, 8-15 with 11-18, 13-20 with 16-23).
        if (((w0 ^ load(group + 3)) | (w1 ^ load(group + 11)) |
             (load(group + 13) ^ load(group + 16))) == 0) {
            const int index = lookup(static_cast<std::uint32_t>(w0) & kRgbMask);
            if (index < 0) return i;
            std::memset(out + i, index, kGroup);
            continue;
        }
        // Each colour in its home slot, as nearly all are: eight loads and one branch. A miss
        // anywhere sends the group through the probing lookup. The colours are cut out of the
        // three words already loaded.
        std::uint64_t found = 0;
        std::uint32_t misses = 0;
        const auto probe = [&](std::uint64_t bits, unsigned position) {
            const auto rgb = static_cast<std::uint32_t>(bits) & kRgbMask;
            const std::uint64_t entry = slots[(rgb * multiplier) >> shift];
            misses |= static_cast<std::uint32_t>(entry) ^ (rgb | kUsed);
            found |= ((entry >> 32) & 0xFFu) << (8 * position);
        };
        probe(w0, 0);
        probe(w0 >> 24, 1);
        probe((w0 >> 48) | (w1 << 16), 2);
        probe(w1 >> 8, 3);
        probe(w1 >> 32, 4);
        probe((w1 >> 56) | (w2 << 8), 5);
        probe(w2 >> 16, 6);
        probe(w2 >> 40, 7);
        if (misses == 0) {
            std::memcpy(out + i, &found, kGroup);  // pixel 0 in the lowest byte
            continue;
        }
        for (std::size_t p = 0; p < kGroup; ++p) {
            const int index = lookup(packRgb(pixels[i + p]));
            if (index < 0) return i + p;
            out[i + p] = static_cast<std::uint8_t>(index);
        }
    }
    for (; i < count; ++i) {
        const int index = lookup(packRgb(pixels[i]));
        if (index < 0) return i;
        out[i] = static_cast<std::uint8_t>(index);
    }
    return count;
}

}  // namespace pm::gif
