#pragma once

#include <algorithm>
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

// How a coder puts its codes into a sink: through the sink's own Writer when it has one (see
// LsbBitPacker), else one put() on the sink at a time.
template <typename Sink>
struct CodeWriters {
    struct Writer {
        Sink* sink;
        void put(std::uint32_t code, unsigned width) { sink->put(code, width); }
    };
    static Writer none(Sink& sink) { return {&sink}; }
    static Writer open(Sink& sink, std::size_t /*codes*/) { return {&sink}; }
    static void close(Sink& /*sink*/, const Writer& /*writer*/) {}
};

template <typename Sink>
    requires requires(Sink& sink, typename Sink::Writer writer) {
        sink.writer(std::size_t{1}).put(0u, 1u);
        sink.keep(writer);
    }
struct CodeWriters<Sink> {
    using Writer = typename Sink::Writer;
    static Writer none(Sink& sink) { return sink.writer(0); }
    static Writer open(Sink& sink, std::size_t codes) { return sink.writer(codes); }
    static void close(Sink& sink, const Writer& writer) { sink.keep(writer); }
};

// GIF LZW coding of one frame. The colour indices (each below the clear code) come in pieces of
// any size through feed(); `sink.put(code, width)`, or the put() of the sink's Writer, receives
// the codes in order, each with the number of bits it occupies. The table is reset with a clear code as soon as it holds 4096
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
          width_(CodeWidth::of(startWidth_)) {}

    void feed(std::span<const std::uint8_t> indices) {
        for (std::size_t start = 0; start < indices.size(); start += kPiece) {
            const std::size_t size = std::min(kPiece, indices.size() - start);
            // A pixel ends at most one sequence; there are the first clear code and one for
            // each table that fills, which takes thousands of codes.
            writer_ = Writers::open(sink_, size + 4);
            feedPiece(indices.data() + start, indices.data() + start + size);
            Writers::close(sink_, writer_);
        }
    }

    // Emits the last sequence and the end code. Throws std::invalid_argument when no pixel came.
    void finish() {
        if (!started_) throw std::invalid_argument("the frame has no pixels");
        Writer writer = Writers::open(sink_, 2);
        writer.put(current_, width_.bits);
        writer.put(table_.endCode(), width_.bits);
        Writers::close(sink_, writer);
    }

  private:
    static_assert(std::endian::native == std::endian::little, "runs are scanned a word at a time");

    using Writers = CodeWriters<Sink>;
    using Writer = typename Writers::Writer;
    using Cursor = typename Table::Cursor;
    static constexpr std::uint32_t kNoRun = 0xFFFFFFFFu;

    // The bits per code, and the entry whose code is the last of that width: one test per code
    // finds both the code that widens, 2^bits, and the last code, 4095, which is never 2^bits
    // as the width stops at 12.
    struct CodeWidth {
        unsigned bits;
        std::uint32_t event;
        static CodeWidth of(unsigned bits) {
            return {bits, std::min(1u << bits, Table::kMaxEntries - 1)};
        }
    };
    // Pixels coded with the room of one writer.
    static constexpr std::size_t kPiece = 4096;

    void feedPiece(const std::uint8_t* at, const std::uint8_t* const end) {
        if (!started_) {
            writer_.put(table_.clearCode(), width_.bits);
            startSequence(*at++);
            started_ = true;
        }
        for (;;) {
            // The current sequence may be a run that goes on here.
            if (runColour_ != kNoRun) at = takeRun(at, end);
            if (at == end) break;
            at = codeUntilRun(at, end);
        }
    }

    // Codes pixel by pixel up to `end`, or up to a run of one colour that the current sequence
    // starts; returns where it stopped.
    const std::uint8_t* codeUntilRun(const std::uint8_t* at, const std::uint8_t* const end) {
        // The state of the busiest loop lives in locals: the writer's byte stores could alias
        // the members and would force them back to memory after every code.
        Writer writer = writer_;
        Cursor table = table_.cursor();
        CodeWidth width = width_;
        std::uint32_t current = current_;
        std::uint32_t runColour = kNoRun;
        const std::uint16_t* const longestRun = runs_.longestCodes();
        // A run is looked for where eight pixels are left to compare.
        const std::uint8_t* const lastRunStart = end - std::min<std::ptrdiff_t>(end - at, 8);
        while (at < end) {
            const std::uint32_t index = *at++;
            const std::uint32_t longer = table.findOrAdd(current, index);
            if (longer != Table::kNoCode) {
                current = longer;
                continue;
            }
            if (longestRun[index] == current) runs_.add(index, table.size() - 1);
            emit(current, writer, table, width);
            current = index;
            if (at <= lastRunStart && load8(at) == repeated(index)) {
                runColour = index;
                break;
            }
        }
        writer_ = writer;
        table_.keep(table);
        width_ = width;
        current_ = current;
        runColour_ = runColour;
        length_ = 1;
        return at;
    }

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
    void emit(std::uint32_t code, Writer& writer, Cursor& table, CodeWidth& width) {
        const std::uint32_t added = table.size() - 1;
        writer.put(code, width.bits);
        if (added != width.event) [[likely]]
            return;
        if (added != Table::kMaxEntries - 1) {
            width = CodeWidth::of(width.bits + 1);
            return;
        }
        writer.put(table_.clearCode(), width.bits);
        table.reset(table_.initialSize());
        runs_.reset();
        width = CodeWidth::of(startWidth_);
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
            Cursor table = table_.cursor();
            (void)table.findOrAdd(current_, colour);
            runs_.add(colour, table.size() - 1);
            emit(current_, writer_, table, width_);
            table_.keep(table);
            length = 1;
        }
        current_ = runs_.code(colour, length);
        length_ = length;
        return stop;
    }

    Table table_;
    LzwRunCodes runs_;
    Sink& sink_;
    Writer writer_ = Writers::none(sink_);  // open while a piece is coded
    const unsigned startWidth_;
    CodeWidth width_;
    bool started_ = false;
    std::uint32_t current_ = 0;    // code of the current sequence
    // When the current sequence is known to be a run of one colour: the colour and the length.
    std::uint32_t runColour_ = kNoRun;
    std::uint32_t length_ = 0;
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
