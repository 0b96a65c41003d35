#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif/lzw_code_table.hpp"
#include "gif/lzw_direct_table.hpp"
#include "gif/lzw_run_codes.hpp"
#include "gif/pixel.hpp"
#include "gif/pixel_index_map.hpp"

namespace pm::gif {

// GIF LZW coding of one frame. The colour indices (each below the clear code) come in pieces of
// any size through feed(); `sink.put(code, width)` receives the codes in order, each with the
// number of bits it occupies. The table is reset with a clear code as soon as it holds 4096
// entries.
//
// Runs of one colour are taken a code at a time: the chain of one-colour sequences in the table
// (LzwRunCodes) says how far a run extends the current sequence, so a flat area costs a scan of
// its bytes and one step per code instead of a table lookup per pixel.
template <typename Table, typename Sink>
class LzwCoder {
  public:
    // `initialEntries` is initialCodeTableEntries of the palette.
    LzwCoder(std::uint32_t initialEntries, Sink& sink)
        : table_(initialEntries),
          runs_(initialEntries - 2),
          sink_(sink),
          startWidth_(startingCodeWidth(initialEntries)),
          width_(startWidth_) {}

    void feed(std::span<const std::uint8_t> indices) {
        const std::uint8_t* at = indices.data();
        const std::uint8_t* const end = at + indices.size();
        if (at == end) return;
        if (!started_) {
            sink_.put(table_.clearCode(), width_);
            startSequence(*at++);
            started_ = true;
        }
        // The current sequence may be a run that goes on in this piece.
        if (runColour_ != runs_.noRun()) at = takeRun(at, end);
        // The state of the busiest loop lives in locals: the sink's byte stores could alias the
        // members and would force them back to memory after every code.
        std::uint32_t current = current_;
        std::uint32_t runColour = runColour_;
        std::uint32_t length = length_;
        const std::uint32_t noRun = runs_.noRun();
        while (at < end) {
            const std::uint32_t index = *at++;
            const std::uint32_t longer = table_.findOrAdd(current, index);
            if (longer != Table::kNoCode) {
                current = longer;
                if (index != runColour) runColour = noRun;
                ++length;
                continue;
            }
            // A sequence that is no run is filed under noRun, where nothing reads it.
            runs_.add(index == runColour ? index : noRun, length + 1, table_.size() - 1);
            emit(current);
            current = index;
            runColour = index;
            length = 1;
            if (end - at >= 8 && load8(at) == repeated(index)) {
                current_ = current;
                runColour_ = runColour;
                length_ = length;
                at = takeRun(at, end);
                current = current_;
                length = length_;
            }
        }
        current_ = current;
        runColour_ = runColour;
        length_ = length;
    }

    // Emits the last sequence and the end code. Throws std::invalid_argument when no pixel came.
    void finish() {
        if (!started_) throw std::invalid_argument("the frame has no pixels");
        sink_.put(current_, width_);
        sink_.put(table_.endCode(), width_);
    }

  private:
    static_assert(std::endian::native == std::endian::little, "runs are scanned a word at a time");

    static std::uint64_t load8(const std::uint8_t* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    static std::uint64_t repeated(std::uint32_t index) { return index * 0x0101010101010101ull; }

    void startSequence(std::uint32_t index) {
        current_ = index;
        runColour_ = index;
        length_ = 1;
    }

    // Emits the code of the current sequence, whose extension the table has just added. The
    // width grows after the code that goes with the new entry, so that code still uses the old
    // width; decoders, one entry behind, widen at the same point.
    void emit(std::uint32_t code) {
        const std::uint32_t added = table_.size() - 1;
        sink_.put(code, width_);
        if (added == (1u << width_)) ++width_;
        if (table_.size() >= Table::kMaxEntries) {
            sink_.put(table_.clearCode(), width_);
            table_.reset();
            runs_.reset();
            width_ = startWidth_;
        }
    }

    // The current sequence is a run of `runColour_`; takes the pixels of that colour from `at` on
    // and returns where they end.
    const std::uint8_t* takeRun(const std::uint8_t* at, const std::uint8_t* end) {
        const std::uint32_t colour = runColour_;
        const std::uint64_t pattern = repeated(colour);
        const std::uint8_t* stop = at;
        for (;;) {
            if (end - stop < 8) {
                while (stop < end && *stop == colour) ++stop;
                break;
            }
            const std::uint64_t differs = load8(stop) ^ pattern;
            if (differs != 0) {
                stop += std::countr_zero(differs) / 8;  // bytes are read little-endian
                break;
            }
            stop += 8;
        }
        auto left = static_cast<std::uint32_t>(stop - at);
        std::uint32_t length = length_;
        for (;;) {
            const std::uint32_t longest = runs_.longest(colour);
            if (length + left <= longest) {
                length += left;
                break;
            }
            // The longest run in the table, and then one more pixel of the colour that it lacks.
            left -= longest - length + 1;
            current_ = runs_.code(colour, longest);
            (void)table_.findOrAdd(current_, colour);
            runs_.add(colour, longest + 1, table_.size() - 1);
            emit(current_);
            length = 1;
        }
        current_ = runs_.code(colour, length);
        length_ = length;
        return stop;
    }

    Table table_;
    LzwRunCodes runs_;
    Sink& sink_;
    const unsigned startWidth_;
    unsigned width_;
    bool started_ = false;
    std::uint32_t current_ = 0;    // code of the current sequence
    std::uint32_t runColour_ = 0;  // its colour when it is a run of one colour, else noRun
    std::uint32_t length_ = 0;     // its length in pixels
};

// Calls `code(coder)` with a coder whose table kind suits the palette size, then finishes.
template <typename Sink, typename Code>
void withLzwCoder(std::uint32_t initialEntries, Sink& sink, Code&& code) {
    if (initialEntries <= LzwDirectTable::kMaxInitialEntries) {
        LzwCoder<LzwDirectTable, Sink> coder(initialEntries, sink);
        code(coder);
        coder.finish();
    } else {
        LzwCoder<LzwCodeTable, Sink> coder(initialEntries, sink);
        code(coder);
        coder.finish();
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
