#include "engine/text_layout.hpp"

#include <gtest/gtest.h>

namespace pm::engine {
namespace {

// Every character is 10 pixels wide.
float measure(const std::string& s) {
    return static_cast<float>(s.size()) * 10;
}

std::string describe(const std::vector<TextLine>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += "[";
        for (const auto& r : l.runs)
            out += std::to_string(static_cast<int>(r.x)) + ":" + r.text + "|";
        out += "w" + std::to_string(static_cast<int>(l.width)) + "]";
    }
    return out;
}

TEST(TextLayout, BreaksTabsAndWraps) {
    struct Case {
        const char* text;
        float wrap;
        float tab;
        const char* expected;
    };
    const Case cases[] = {
        {"ab", 0, 80, "[0:ab|w20]"},
        {"", 0, 80, "[w0]"},
        {"ab\ncd", 0, 80, "[0:ab|w20][0:cd|w20]"},
        {"ab\r\ncd", 0, 80, "[0:ab|w20][0:cd|w20]"},
        {"a\n\nb", 0, 80, "[0:a|w10][w0][0:b|w10]"},
        // A tab moves to the next stop; two tabs skip one.
        {"ab\tc", 0, 50, "[0:ab|50:c|w60]"},
        {"ab\t\tc", 0, 50, "[0:ab|100:c|w110]"},
        {"abcdef\tc", 0, 50, "[0:abcdef|100:c|w110]"},
        {"\tc", 0, 50, "[50:c|w60]"},
        // Wrapping at word ends; trailing spaces do not count.
        {"aaa bbb ccc", 75, 80, "[0:aaa bbb |w70][0:ccc|w30]"},
        {"aaa bbb", 70, 80, "[0:aaa bbb|w70]"},
        // A word longer than the width stays whole on its own line.
        {"aaaaaaaaaa bb", 50, 80, "[0:aaaaaaaaaa |w100][0:bb|w20]"},
        // A word that would pass the width after a tab goes to the next line.
        {"ab\tcdef", 60, 30, "[0:ab|w20][0:cdef|w40]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(layoutText(c.text, measure, c.wrap, c.tab)), c.expected) << c.text;
}

// A message naming a file by its path must show all of it, so a path longer than a line is cut.
TEST(TextLayout, CutsWordsLongerThanALineWhereAsked) {
    struct Case {
        const char* text;
        float wrap;
        const char* expected;
    };
    const Case cases[] = {
        {"/home/ana/Pictures/x.png Saved", 100,
         "[0:/home/ana/|w100][0:Pictures/|w90][0:x.png |w50][0:Saved|w50]"},
        {"abcdefghij", 40, "[0:abcd|w40][0:efgh|w40][0:ij|w20]"},
        {"ab abcdefgh", 40, "[0:ab |w20][0:abcd|w40][0:efgh|w40]"},
        {"a-very-long", 50, "[0:a-|w20][0:very-|w50][0:long|w40]"},
        {"short", 100, "[0:short|w50]"},
        // A line too narrow for one character still holds one.
        {"abc", 5, "[0:a|w10][0:b|w10][0:c|w10]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(layoutText(c.text, measure, c.wrap, 80, true)), c.expected) << c.text;
}

}  // namespace
}  // namespace pm::engine
