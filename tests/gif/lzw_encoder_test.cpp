#include "gif/lzw_encoder.hpp"

#include <bit>
#include <bitset>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gif/sample_animation.hpp"
#include "gif/lzw_bit_packer.hpp"
#include "test_support.hpp"

namespace pm::gif {
namespace {

using Access = GIFMakerTestAccess;
using test::Bytes;

struct Code {
    std::uint32_t value;
    unsigned width;
    friend bool operator==(const Code&, const Code&) = default;
};
using Codes = std::vector<Code>;

void PrintTo(const Code& code, std::ostream* out) {
    *out << code.value << "@" << code.width;
}

struct RecordingSink {
    Codes codes;
    void put(std::uint32_t value, unsigned width) { codes.push_back({value, width}); }
};

std::vector<std::uint8_t> narrow(const std::vector<std::uint32_t>& indices) {
    return {indices.begin(), indices.end()};
}

Codes recordCodes(const std::vector<std::uint32_t>& indices, std::uint32_t colours) {
    RecordingSink sink;
    const auto bytes = narrow(indices);
    withLzwCoder(initialCodeTableEntries(colours), sink, [&](auto& coder) { coder.feed(bytes); });
    return sink.codes;
}

// Codes in emission order as the documented text: each code in front of the ones before it.
std::string textOf(const Codes& codes) {
    std::string text;
    for (const auto& code : codes) {
        text.insert(0, std::bitset<32>(code.value).to_string().substr(32 - code.width));
    }
    return text;
}

// The coder exactly as described, kept naive on purpose: a table keyed by whole index sequences
// and a text that every code is put in front of. It shares no code with the real coder.
std::string referenceCodeText(const std::vector<std::uint32_t>& indices, std::uint32_t colours) {
    unsigned n = 1;  // two colours are coded as four
    while ((1u << (n + 1)) < colours) ++n;
    const std::uint32_t clear = 1u << (n + 1);
    const std::uint32_t end = clear + 1;
    const unsigned startSize = n + 2;

    std::map<std::vector<std::uint32_t>, std::uint32_t> table;
    const auto freshTable = [&] {
        table.clear();
        for (std::uint32_t i = 0; i <= end; ++i) table[{i}] = i;
    };
    const auto render = [](std::uint32_t code, unsigned size) {
        return std::bitset<32>(code).to_string().substr(32 - size);
    };

    freshTable();
    unsigned size = startSize;
    std::string text = render(clear, size);
    std::vector<std::uint32_t> current{indices.at(0)};
    for (std::size_t i = 1; i < indices.size(); ++i) {
        std::vector<std::uint32_t> longer = current;
        longer.push_back(indices[i]);
        if (table.contains(longer)) {
            current = std::move(longer);
        } else {
            const auto code = static_cast<std::uint32_t>(table.size());
            table[longer] = code;
            text.insert(0, render(table.at(current), size));
            current = {indices[i]};
            if ((1u << size) == code) ++size;
        }
        if (table.size() >= 4096) {
            text.insert(0, render(clear, size));
            freshTable();
            size = startSize;
        }
    }
    text.insert(0, render(table.at(current), size));
    text.insert(0, render(end, size));
    return text;
}

template <typename Table>
Bytes packWith(const std::vector<std::uint32_t>& indices, std::uint32_t colours) {
    LsbBitPacker packer;
    LzwCoder<Table, LsbBitPacker> coder(initialCodeTableEntries(colours), packer);
    coder.feed(narrow(indices));
    coder.finish();
    return std::move(packer).finish();
}

struct Coded {
    std::string text;
    Bytes bytes;
};

// Codes `indices` through the writer's own operations (pixels in, text and bytes out).
Coded codeThroughWriter(const std::vector<std::uint32_t>& indices, std::uint32_t colours,
                        std::uint32_t seed) {
    std::mt19937 random(seed);
    const auto palette = test::randomPalette(colours, random);
    GIFMaker writer = test::writerWithPalette(palette);
    Access::createPixelMap(writer);
    const auto pixels = test::toPixels(indices, palette);
    return {Access::codeText(writer, pixels), Access::codeBytes(writer, pixels)};
}

TEST(LzwEncoderTest, SmallFramesGiveTheirKnownCodes) {
    struct Case {
        const char* name;
        std::uint32_t colours;
        std::vector<std::uint32_t> indices;
        Codes codes;
        Bytes bytes;  // empty: not checked
    };
    const Case cases[] = {
        {"one pixel", 4, {2}, {{4, 3}, {2, 3}, {5, 3}}, {0x54, 0x01}},
        {"five equal pixels",
         4,
         {3, 3, 3, 3, 3},
         {{4, 3}, {3, 3}, {6, 3}, {6, 3}, {5, 3}},
         {0x9C, 0x5D}},
        // (1, 0) is a sequence of its own, not the colour 10.
        {"sixteen colours",
         16,
         {1, 0, 10, 1, 0},
         {{16, 5}, {1, 5}, {0, 5}, {10, 5}, {18, 5}, {17, 5}},
         {}},
        // Two colours use the four-colour codes, and widen after entry 8 like them.
        {"two colours",
         2,
         {1, 0, 1, 0, 1, 1},
         {{4, 3}, {1, 3}, {0, 3}, {6, 3}, {1, 4}, {1, 4}, {5, 4}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordCodes(c.indices, c.colours), c.codes);
        const Coded coded = codeThroughWriter(c.indices, c.colours, 1);
        EXPECT_EQ(coded.text, textOf(c.codes));
        EXPECT_EQ(coded.bytes, Access::textToBytes(textOf(c.codes)));
        if (!c.bytes.empty()) {
            EXPECT_EQ(coded.bytes, c.bytes);
        }
    }
}

std::vector<std::uint32_t> sampleIndices(const Frame& frame) {
    const std::vector<Pixel> colours = {{185, 122, 86}, {236, 28, 36}, {14, 209, 69}, {0, 0, 0}};
    std::vector<std::uint32_t> indices;
    for (const auto& pixel : frame.Pixels) {
        indices.push_back(static_cast<std::uint32_t>(
            std::find(colours.begin(), colours.end(), pixel) - colours.begin()));
    }
    return indices;
}

TEST(LzwEncoderTest, SampleFramesStartWithTheRunOfBlack) {
    const GIFMaker sample = makeSampleGifMaker();
    const Codes first = recordCodes(sampleIndices(sample.Frames[0]), 4);
    const Codes second = recordCodes(sampleIndices(sample.Frames[1]), 4);

    // The 69 black pixels at the top: clear, 3, 6, 7 at 3 digits, 8 to 15 at 4, then 7 at 5.
    Codes start = {{4, 3}, {3, 3}, {6, 3}, {7, 3}};
    for (std::uint32_t code = 8; code <= 15; ++code) start.push_back({code, 4});
    start.push_back({7, 5});
    ASSERT_GE(first.size(), start.size());
    EXPECT_EQ(Codes(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(start.size())),
              start);

    EXPECT_EQ(first.size(), 66u);
    EXPECT_EQ(second.size(), 67u);
    EXPECT_EQ(first.back(), (Code{5, 7}));
    EXPECT_EQ(second.back(), (Code{5, 7}));

    const std::string text = textOf(first);
    EXPECT_EQ(text.substr(text.size() - 9), "110011100");
    const Bytes bytes = encodePixels(
        sample.Frames[0].Pixels,
        [&] {
            PixelIndexMap map;
            std::uint32_t i = 0;
            for (const auto& [key, pixel] : sample.ColorTable) map.insert(pixel, i++);
            return map;
        }(),
        6);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8),
              (Bytes{0x9C, 0x8F, 0xA9, 0xCB, 0xED, 0x7F, 0x84, 0x80}));
    EXPECT_EQ(bytes.size(), 45u);
}

// Every code uses the width in force before its own entry: the start width, or the bit width of
// the newest entry of the current table. A full table (entry 4095) is followed by a clear code
// at 12 bits and a fresh table at the start width.
TEST(LzwEncoderTest, WidthsGrowToTwelveAndTheTableResetsWhenFull) {
    const std::uint32_t colourCounts[] = {2, 3, 4, 16, 200, 256};
    for (const auto colours : colourCounts) {
        SCOPED_TRACE(colours);
        std::mt19937 random(colours);
        const auto indices = test::randomIndices(colours <= 4 ? 200000 : 40000, colours,
                                                 test::Pattern::Noise, random);
        const Codes codes = recordCodes(indices, colours);

        const std::uint32_t entries = initialCodeTableEntries(colours);
        const std::uint32_t clear = entries - 2;
        const unsigned start = startingCodeWidth(entries);
        const std::uint32_t codesPerTable = LzwCodeTable::kMaxEntries - entries;

        ASSERT_EQ(codes.front(), (Code{clear, start}));
        std::uint32_t added = 0;  // entries added to the current table
        int resets = 0;
        for (std::size_t i = 1; i + 2 < codes.size(); ++i) {
            const unsigned expectedWidth =
                added == 0
                    ? start
                    : std::max(start, static_cast<unsigned>(std::bit_width(entries + added - 1)));
            ASSERT_EQ(codes[i].width, expectedWidth) << "code " << i;
            ASSERT_LT(codes[i].value, 1u << codes[i].width) << "code " << i;
            if (added == codesPerTable) {
                ASSERT_EQ(codes[i], (Code{clear, 12})) << "code " << i;
                ASSERT_EQ(codes[i + 1].width, start);
                added = 0;
                ++resets;
            } else {
                ASSERT_NE(codes[i].value, clear) << "code " << i;
                ++added;
            }
        }
        EXPECT_GE(resets, 2);
        // The last sequence and the end code add nothing and keep the width.
        const unsigned lastWidth =
            std::max(start, static_cast<unsigned>(std::bit_width(entries + added - 1)));
        EXPECT_EQ(codes[codes.size() - 2].width, lastWidth);
        EXPECT_EQ(codes.back(), (Code{clear + 1, lastWidth}));
    }
}

// The text path is linear here but must equal the naive construction, and the byte packer must
// equal cutting that text into bytes, on frames of every shape and colour count.
TEST(LzwEncoderTest, FastBytesEqualTheReferenceTextPath) {
    const std::uint32_t colourCounts[] = {2,  3,  4,  5,   7,   8,   9,   16,
                                          17, 31, 64, 100, 128, 129, 200, 256};
    const test::Pattern patterns[] = {test::Pattern::Noise, test::Pattern::Runs,
                                      test::Pattern::Flat, test::Pattern::Mixed};
    const std::size_t sizes[] = {1, 2, 5, 64, 777, 6000};
    std::uint32_t seed = 0;
    const auto check = [&](std::uint32_t colours, test::Pattern pattern, std::size_t size) {
        SCOPED_TRACE(std::to_string(colours) + " colours, " + test::patternName(pattern) + ", " +
                     std::to_string(size) + " pixels");
        std::mt19937 random(++seed);
        const auto indices = test::randomIndices(size, colours, pattern, random);
        const Coded coded = codeThroughWriter(indices, colours, seed);
        const std::string reference = referenceCodeText(indices, colours);
        ASSERT_EQ(coded.text, reference);
        ASSERT_EQ(coded.bytes, Access::textToBytes(reference));
        ASSERT_EQ(encodeIndices(narrow(indices), initialCodeTableEntries(colours)), coded.bytes);
        // Whichever table kind the palette size selects, the other one must agree.
        ASSERT_EQ(packWith<LzwCodeTable>(indices, colours), coded.bytes);
        if (initialCodeTableEntries(colours) <= LzwDirectTable::kMaxInitialEntries) {
            ASSERT_EQ(packWith<LzwDirectTable>(indices, colours), coded.bytes);
        }
    };
    for (const auto colours : colourCounts) {
        for (const auto pattern : patterns) {
            for (const auto size : sizes) check(colours, pattern, size);
        }
    }
    // Long enough for small palettes to fill and reset their tables too.
    for (const std::uint32_t colours : {2u, 3u, 4u}) check(colours, test::Pattern::Noise, 30000);
    check(16, test::Pattern::Noise, 15000);
    check(4, test::Pattern::Runs, 50000);
}

// The coder as described, one pixel at a time, on a table keyed by (prefix code, index). Fast
// enough for frames that fill the table many times over; shares no code with the real coder.
Codes referenceCodes(const std::vector<std::uint32_t>& indices, std::uint32_t colours) {
    const std::uint32_t entries = initialCodeTableEntries(colours);
    const std::uint32_t clear = entries - 2;
    const unsigned start = static_cast<unsigned>(std::bit_width(entries - 1));
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> table;
    std::uint32_t size = entries;
    unsigned width = start;
    Codes codes{{clear, width}};
    std::uint32_t current = indices.at(0);
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const auto found = table.find({current, indices[i]});
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        table[{current, indices[i]}] = size;
        codes.push_back({current, width});
        current = indices[i];
        if ((1u << width) == size) ++width;
        if (++size == 4096) {
            codes.push_back({clear, width});
            table.clear();
            size = entries;
            width = start;
        }
    }
    codes.push_back({current, width});
    codes.push_back({clear + 1, width});
    return codes;
}

// `count` indices in runs of random colours and random lengths up to `longest`.
std::vector<std::uint32_t> runsOf(std::size_t count, std::uint32_t colours, std::size_t longest,
                                  std::mt19937& random) {
    std::vector<std::uint32_t> indices;
    while (indices.size() < count) {
        const std::size_t run = std::uniform_int_distribution<std::size_t>(1, longest)(random);
        indices.insert(indices.end(), std::min(run, count - indices.size()),
                       std::uniform_int_distribution<std::uint32_t>(0, colours - 1)(random));
    }
    return indices;
}

// Runs of one colour are taken a code at a time: a run may outgrow the longest run the table
// holds (several codes), fill the table in its middle (a reset), start at the first pixel, end
// at the last, or go on across the pieces the frame is fed in. Each way gives the codes of the
// plain pixel-by-pixel coding.
TEST(LzwEncoderTest, RunsGiveTheCodesOfPixelByPixelCodingInAnyPieces) {
    std::mt19937 random(11);
    struct Case {
        const char* name;
        std::uint32_t colours;
        std::vector<std::uint32_t> indices;
    };
    std::vector<Case> cases = {
        {"one colour", 4, std::vector<std::uint32_t>(200000, 3)},
        {"one colour, 256", 256, std::vector<std::uint32_t>(50000, 200)},
        {"long runs fill the table, 4 colours", 4, runsOf(400000, 4, 300, random)},
        {"long runs fill the table, 256 colours", 256, runsOf(300000, 256, 400, random)},
        {"short runs, 16 colours", 16, runsOf(60000, 16, 12, random)},
    };
    std::vector<std::uint32_t> mixed = runsOf(30000, 16, 40, random);
    const auto noise = test::randomIndices(30000, 16, test::Pattern::Noise, random);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    cases.push_back({"runs then noise", 16, mixed});

    const std::size_t pieceSizes[] = {0, 1, 7, 8, 9, 100, 4097};  // 0: all at once
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Codes expected = referenceCodes(c.indices, c.colours);
        const auto bytes = narrow(c.indices);
        for (const auto pieceSize : pieceSizes) {
            SCOPED_TRACE("pieces of " + std::to_string(pieceSize));
            RecordingSink sink;
            withLzwCoder(initialCodeTableEntries(c.colours), sink, [&](auto& coder) {
                const std::size_t step = pieceSize == 0 ? bytes.size() : pieceSize;
                for (std::size_t at = 0; at < bytes.size(); at += step) {
                    coder.feed(std::span(bytes).subspan(at, std::min(step, bytes.size() - at)));
                }
            });
            ASSERT_EQ(sink.codes, expected);
        }
        // Through the writer: pixels are looked up and coded a chunk at a time.
        ASSERT_EQ(codeThroughWriter(c.indices, c.colours, 5).bytes,
                  Access::textToBytes(textOf(expected)));
    }
}

TEST(LzwEncoderTest, RefusesEmptyFramesAndForeignPixels) {
    std::mt19937 random(3);
    const auto palette = test::randomPalette(4, random);
    GIFMaker writer = test::writerWithPalette(palette);
    Access::createPixelMap(writer);
    Pixel foreign{1, 2, 3};
    while (std::find(palette.begin(), palette.end(), foreign) != palette.end()) ++foreign.Red;

    const auto runWith = [&](Pixel odd, std::size_t at, std::size_t size) {
        std::vector<Pixel> pixels(size, palette[0]);
        pixels[at] = odd;
        return pixels;
    };
    struct Case {
        const char* name;
        std::vector<Pixel> pixels;
        const char* message;
    };
    const Case cases[] = {
        {"empty", {}, "no pixels"},
        {"foreign first", {foreign, palette[0]}, "pixel 0"},
        {"foreign later", {palette[0], palette[0], palette[1], foreign}, "pixel 3"},
        // Runs are matched eight pixels at a time; one odd pixel inside must still be caught.
        {"foreign inside a run", runWith(foreign, 17, 24), "pixel 17"},
        {"foreign after chunks", runWith(foreign, 9000, 9001), "pixel 9000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int path = 0; path < 2; ++path) {
            try {
                if (path == 0)
                    (void)Access::codeText(writer, c.pixels);
                else
                    (void)Access::codeBytes(writer, c.pixels);
                ADD_FAILURE() << "no exception";
            } catch (const std::invalid_argument& error) {
                EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                    << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace pm::gif
