#include "gif/pixel_index_map.hpp"

#include <bit>

namespace pm::gif {

namespace {
constexpr std::size_t kInitialSlots = 1024;  // a full 256-colour table stays a quarter full
}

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
