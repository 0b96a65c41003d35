#include "gif/ordered_map.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gif/pixel.hpp"

namespace pm::gif {
namespace {

using Entries = std::vector<std::pair<std::string, int>>;

Entries entriesOf(const OrderedMap<std::string, int>& map) {
    Entries entries;
    for (const auto& [key, value] : map) entries.emplace_back(key, value);
    return entries;
}

// Colour indices come from this order, so it must be the order of first insertion whatever
// the keys hash to, and re-adding a key must neither move it nor change it.
TEST(OrderedMapTest, IteratesInOrderOfFirstInsertion) {
    OrderedMap<std::string, int> map;
    map.emplace("zeta", 1);
    map.insert({"alpha", 2});
    map["mid"] = 3;
    EXPECT_FALSE(map.emplace("zeta", 9).second);
    EXPECT_FALSE(map.insert({"alpha", 9}).second);
    map["zeta"] = 4;  // assignment through [] keeps the place

    EXPECT_EQ(entriesOf(map), (Entries{{"zeta", 4}, {"alpha", 2}, {"mid", 3}}));
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("mid"), 3);
    EXPECT_TRUE(map.contains("alpha"));
    EXPECT_EQ(map.find("nothing"), map.end());
    EXPECT_THROW((void)map.at("nothing"), std::out_of_range);
}

TEST(OrderedMapTest, ManyKeysKeepTheirOrderAndLookups) {
    OrderedMap<std::string, int> map;
    for (int i = 999; i >= 0; --i) map.emplace(std::to_string(i), i);
    int expected = 999;
    for (const auto& [key, value] : map) {
        ASSERT_EQ(value, expected);
        ASSERT_EQ(key, std::to_string(expected));
        --expected;
    }
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(map.at(std::to_string(i)), i);
}

// Callers replace the whole colour table; a copy must index its own entries, not the source's.
TEST(OrderedMapTest, ReplacedAndCopiedMapsStayIndependent) {
    OrderedMap<std::string, Pixel> source{{"a", Pixel{1, 2, 3}}, {"b", Pixel{4, 5, 6}}};
    OrderedMap<std::string, Pixel> target;
    target.emplace("old", Pixel{9, 9, 9});
    target = source;
    source["a"] = Pixel{7, 7, 7};
    source.emplace("c", Pixel{8, 8, 8});

    ASSERT_EQ(target.size(), 2u);
    EXPECT_EQ(target.at("a"), (Pixel{1, 2, 3}));
    EXPECT_FALSE(target.contains("old"));
    EXPECT_FALSE(target.contains("c"));

    OrderedMap<std::string, Pixel> moved = std::move(source);
    target = std::move(moved);
    EXPECT_EQ(target.size(), 3u);
    EXPECT_EQ(target.begin()->second, (Pixel{7, 7, 7}));
    EXPECT_EQ((target.begin() + 2)->first, "c");
}

}  // namespace
}  // namespace pm::gif
