// The text form of the code stream and the size values the coder is built on.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/lzw_direct_table.hpp"
#include "test_support.hpp"

namespace pm::gif {
namespace {

using Access = GIFMakerTestAccess;
using test::Bytes;

TEST(ConvertToBinaryStringTest, PadsToTheWholeCodeSize) {
    struct Case {
        std::uint32_t code;
        double size;
        std::string expected;
    };
    const Case cases[] = {
        {0, 3, "000"},
        {4, 3, "100"},
        {5, 7, "0000101"},
        {256, 12, "000100000000"},
        {4095, 12, "111111111111"},
        {5, 3.9, "101"},  // only the whole part of the size counts
        {9, 3, "1001"},   // a code wider than the size keeps its digits
        {0, 0, ""},
        {1, -2, "1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Access::binary(c.code, c.size), c.expected) << c.code << " at " << c.size;
    }
}

TEST(GetLZWEncodedImageDataBytesTest, ReadsTheTextFromItsEnd) {
    struct Case {
        std::string text;
        Bytes expected;
    };
    const Case cases[] = {
        {"", {}},
        {"1", {0x01}},
        {"10000000", {0x80}},
        {"101010100", {0x54, 0x01}},  // codes 4, 2, 5 at 3 digits
        {"110011100", {0x9C, 0x01}},  // codes 4, 3, 6
        {"100000000", {0x00, 0x01}},  // a full group of zeros still makes a byte
        {"0000000011111111", {0xFF, 0x00}},
        {"111111111", {0xFF, 0x01}},
    };
    for (const auto& c : cases) EXPECT_EQ(Access::textToBytes(c.text), c.expected) << c.text;
    EXPECT_THROW(Access::textToBytes("10a1"), std::invalid_argument);
}

TEST(SizeValueTest, IsCeilLog2MinusOneKeptInEightBits) {
    const GIFMaker writer;
    const std::pair<std::uint32_t, unsigned long> cases[] = {
        {0, 0},   {1, 255}, {2, 0},   {3, 1},   {4, 1},     {5, 2},     {8, 2},   {9, 3},
        {16, 3},  {17, 4},  {32, 4},  {33, 5},  {64, 5},    {65, 6},    {128, 6}, {129, 7},
        {256, 7}, {257, 8}, {512, 8}, {513, 9}, {4096, 11}, {4098, 12}, {6, 2},   {258, 8},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(Access::sizeValue(writer, count).to_ulong(), expected) << count;
    }
}

TEST(SizeValueTest, DefaultsToTheColourTableSize) {
    GIFMaker writer;
    for (std::uint8_t i = 0; i < 5; ++i)
        writer.ColorTable.emplace(std::to_string(i), Pixel{i, 0, 0});
    EXPECT_EQ(Access::sizeValue(writer, std::nullopt).to_ulong(), 2u);
}

// Everything the code stream takes from the colour count, including the choice to code a
// two-colour table like a four-colour one so the minimum code size is 2.
TEST(CodeTableTest, FollowsTheColourCount) {
    struct Case {
        std::uint32_t colours;
        std::uint32_t entries;  // initial table, clear and end code included
        double startingCodeSize;
        std::uint8_t minimumCodeSize;
    };
    const Case cases[] = {
        {2, 6, 3, 2},    {3, 6, 3, 2},     {4, 6, 3, 2},     {5, 10, 4, 3},    {8, 10, 4, 3},
        {9, 18, 5, 4},   {16, 18, 5, 4},   {17, 34, 6, 5},   {33, 66, 7, 6},   {64, 66, 7, 6},
        {65, 130, 8, 7}, {128, 130, 8, 7}, {129, 258, 9, 8}, {256, 258, 9, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colours);
        GIFMaker writer;
        for (std::uint32_t i = 0; i < c.colours; ++i) {
            writer.ColorTable.emplace(std::to_string(i), Pixel{static_cast<std::uint8_t>(i), 1, 2});
        }
        const LzwCodeTable table = Access::dictionary(writer);
        EXPECT_EQ(table.size(), c.entries);
        EXPECT_EQ(table.clearCode(), c.entries - 2);
        EXPECT_EQ(table.endCode(), c.entries - 1);
        EXPECT_EQ(Access::startingCodeSize(writer, table.size()), c.startingCodeSize);
        const Bytes block = Access::imageDataFromBytes(writer, Bytes{0x01});
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(block.front(), c.minimumCodeSize);
    }
}

// Both table kinds: the hashed one for large palettes, the direct one for up to 16 colours.
template <typename Table>
class CodeTableKindTest : public ::testing::Test {};
using TableKinds = ::testing::Types<LzwCodeTable, LzwDirectTable>;
TYPED_TEST_SUITE(CodeTableKindTest, TableKinds);

TYPED_TEST(CodeTableKindTest, KeysLongerSequencesByPrefixAndIndexAndEmptiesOnReset) {
    TypeParam table(18);
    EXPECT_EQ(table.findOrAdd(1, 0), TypeParam::kNoCode);  // (1, 0) becomes 18
    EXPECT_EQ(table.findOrAdd(1, 0), 18u);
    EXPECT_EQ(table.find(10, 0), TypeParam::kNoCode);  // (10, 0) is another sequence
    EXPECT_EQ(table.find(0, 1), TypeParam::kNoCode);
    EXPECT_EQ(table.findOrAdd(18, 1), TypeParam::kNoCode);  // (1, 0, 1) becomes 19
    EXPECT_EQ(table.find(18, 1), 19u);
    EXPECT_EQ(table.size(), 20u);
    table.reset();
    EXPECT_EQ(table.size(), 18u);
    EXPECT_EQ(table.find(1, 0), TypeParam::kNoCode);
    EXPECT_EQ(table.find(18, 1), TypeParam::kNoCode);
    EXPECT_EQ(table.findOrAdd(15, 15), TypeParam::kNoCode);  // codes restart after a reset
    EXPECT_EQ(table.find(15, 15), 18u);
}

TYPED_TEST(CodeTableKindTest, HoldsAFullTableOfDistinctSequences) {
    // Every earlier code gets up to 16 children: rows fill up and hash keys crowd together.
    const auto sequenceOf = [](std::uint32_t code) {
        return std::pair<std::uint32_t, std::uint32_t>{(code - 18) / 16, (code - 18) % 16};
    };
    TypeParam table(18);
    for (std::uint32_t code = 18; code < TypeParam::kMaxEntries; ++code) {
        const auto [prefix, index] = sequenceOf(code);
        ASSERT_EQ(table.findOrAdd(prefix, index), TypeParam::kNoCode) << code;
    }
    EXPECT_EQ(table.size(), TypeParam::kMaxEntries);
    for (std::uint32_t code = 18; code < TypeParam::kMaxEntries; ++code) {
        const auto [prefix, index] = sequenceOf(code);
        ASSERT_EQ(table.find(prefix, index), code);
    }
    EXPECT_EQ(table.find(300, 0), TypeParam::kNoCode);
}

}  // namespace
}  // namespace pm::gif
