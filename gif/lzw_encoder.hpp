#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif/lzw_code_table.hpp"
#include "gif/lzw_direct_table.hpp"
#include "gif/pixel.hpp"
#include "gif/pixel_index_map.hpp"

namespace pm::gif {

// GIF LZW coding of one frame against `table` (fresh or reset). `indexAt(i)` gives the colour
// index of pixel i (below the clear code); `sink.put(code, width)` receives the codes in order,
// each with the number of bits it occupies. The table is reset with a clear code as soon as it
// holds 4096 entries.
template <typename Table, typename IndexAt, typename Sink>
void encodeLzwCodesWith(std::size_t count, IndexAt& indexAt, Table& table, Sink& sink) {
    if (count == 0) throw std::invalid_argument("the frame has no pixels");
    const unsigned startWidth = startingCodeWidth(table.initialSize());
    const std::uint32_t clearCode = table.clearCode();
    unsigned width = startWidth;

    sink.put(clearCode, width);
    std::uint32_t current = indexAt(std::size_t{0});
    for (std::size_t i = 1; i < count; ++i) {
        const std::uint32_t index = indexAt(i);
        const std::uint32_t longer = table.findOrAdd(current, index);
        if (longer != Table::kNoCode) {
            current = longer;
            continue;
        }
        // The width grows after the code that goes with the new entry, so that code still uses
        // the old width; decoders, one entry behind, widen at the same point.
        const std::uint32_t added = table.size() - 1;
        sink.put(current, width);
        current = index;
        if (added == (1u << width)) ++width;
        if (table.size() >= Table::kMaxEntries) {
            sink.put(clearCode, width);
            table.reset();
            width = startWidth;
        }
    }
    sink.put(current, width);
    sink.put(table.endCode(), width);
}

// As encodeLzwCodesWith, with a fresh table of `initialEntries` entries
// (initialCodeTableEntries) of the kind that suits the palette size.
template <typename IndexAt, typename Sink>
void encodeLzwCodes(std::size_t count, IndexAt&& indexAt, std::uint32_t initialEntries,
                    Sink& sink) {
    if (initialEntries <= LzwDirectTable::kMaxInitialEntries) {
        LzwDirectTable table(initialEntries);
        encodeLzwCodesWith(count, indexAt, table, sink);
    } else {
        LzwCodeTable table(initialEntries);
        encodeLzwCodesWith(count, indexAt, table, sink);
    }
}

// Code bytes of a frame given as colour indices, each below the clear code.
std::vector<std::uint8_t> encodeIndices(std::span<const std::uint8_t> indices,
                                        std::uint32_t initialEntries);

// Code bytes of a frame given as pixels. Throws std::invalid_argument for an empty frame or a
// pixel that `colours` does not hold.
std::vector<std::uint8_t> encodePixels(std::span<const Pixel> pixels, const PixelIndexMap& colours,
                                       std::uint32_t initialEntries);

// The same codes as encodePixels, as a code text (lzw_code_text.hpp).
std::string encodePixelsToText(std::span<const Pixel> pixels, const PixelIndexMap& colours,
                               std::uint32_t initialEntries);

}  // namespace pm::gif
