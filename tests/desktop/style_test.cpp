/*
 * Checks the way from JSON to a usable style: colour strings become Color values, objects become
 * Style values, a sheet maps names to styles, and resolveStyle merges a style with the chain of
 * bases it names. Bad input must throw std::invalid_argument with a message that points at the
 * culprit, while a missing field or an unknown style name just leaves fields unset. The last test
 * runs the same parser over the app's own sheet.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/style_json.hpp"

namespace pm::engine {
namespace {

using nlohmann::json;

TEST(ParseColor, AcceptsTheThreeForms) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Three digits are doubled, so #fff gives 255 in each channel; six digits get alpha 255, and
    // only the eight-digit form carries its own alpha, as 0x40 does here. Hex digits may mix upper
    // and lower case.
    const Case cases[] = {
        {"#fff", {255, 255, 255, 255}},
        {"#1e2A38", {0x1e, 0x2a, 0x38, 255}},
        {"#ff6b3d40", {0xff, 0x6b, 0x3d, 0x40}},
        {"#000", {0, 0, 0, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseColor(c.text), c.expected) << c.text;
}

TEST(ParseColor, RejectsEverythingElse) {
    for (const char* bad : {"", "fff", "#ff", "#ffff", "#fffffff", "#gggggg", "#12345", "red"})
        EXPECT_THROW((void)parseColor(bad), std::invalid_argument) << bad;
}

TEST(ParseStyle, ReadsEveryKey) {
    const Style s = parseStyle(json::parse(R"({
        "background": "#102030", "foreground": "#fff", "border": "#000", "accent": "#f00",
        "borderWidth": 2, "cornerRadius": 12.5, "fontSize": 36, "bold": true, "align": "center",
        "valign": "bottom", "padding": 16, "wrap": false, "tabStop": 120, "base": "button"})"));
    EXPECT_EQ(s.background, (Color{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(s.accent, (Color{255, 0, 0, 255}));
    EXPECT_EQ(s.cornerRadius, 12.5f);
    EXPECT_EQ(s.fontSize, 36.0f);
    EXPECT_EQ(s.bold, true);
    EXPECT_EQ(s.align, "center");
    EXPECT_EQ(s.valign, "bottom");
    EXPECT_EQ(s.wrap, false);
    EXPECT_EQ(s.tabStop, 120.0f);
    EXPECT_EQ(s.base, "button");
    // An absent key leaves its field empty instead of filling in a default, which is what lets
    // resolveStyle tell "not set" from a set value.
    EXPECT_FALSE(parseStyle(json::object()).background);
}

TEST(ParseStyle, ProblemsNameTheKey) {
    struct Case {
        const char* json;
        const char* key;
    };
    // These cover an unknown key, a malformed colour, wrong JSON types and words outside the
    // permitted set. A number does not pass for a boolean, and the two alignments do not share
    // their middle word: align takes "center" but not "middle", and valign refuses "center".
    const Case cases[] = {
        {R"({"colour": "#fff"})", "colour"},
        {R"({"background": "white"})", "background"},
        {R"({"fontSize": "big"})", "fontSize"},
        {R"({"bold": 1})", "bold"},
        {R"({"align": "middle"})", "align"},
        {R"({"valign": "center"})", "valign"},
        {R"({"base": 3})", "base"},
    };
    for (const auto& c : cases) {
        try {
            (void)parseStyle(json::parse(c.json));
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const std::invalid_argument& e) {
            // The key is searched for with its quotes, so a longer word that merely contains it
            // does not satisfy the check.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.key + "\""),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_THROW((void)parseStyle(json::array()), std::invalid_argument);
}

TEST(ParseStyleSheet, NamesTheStyleInAProblem) {
    try {
        (void)parseStyleSheet(json::parse(R"({"ok": {}, "button:pressed": {"size": 3}})"));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("button:pressed"), std::string::npos) << e.what();
    }
}

TEST(ResolveStyle, FollowsBasesWithOwnFieldsWinning) {
    StyleSheet sheet;
    sheet["base"].fontSize = 30;
    sheet["base"].bold = true;
    sheet["mid"].base = "base";
    sheet["mid"].fontSize = 40;
    sheet["top"].base = "mid";
    sheet["top"].padding = 8;
    // The chain is top, mid, base: padding 8 is top's own, fontSize 40 comes from mid and hides
    // base's 30, and bold is found only at base.
    const Style s = resolveStyle(sheet, "top");
    EXPECT_EQ(s.fontSize, 40.0f);
    EXPECT_EQ(s.bold, true);
    EXPECT_EQ(s.padding, 8.0f);
    EXPECT_FALSE(resolveStyle(sheet, "none").fontSize);
}

TEST(ResolveStyle, StopsAtACycle) {
    StyleSheet sheet;
    sheet["a"].base = "b";
    sheet["a"].fontSize = 1;
    sheet["b"].base = "a";
    sheet["b"].padding = 2;
    // From a the walk reaches b, whose base is a again; it must end there with both styles' fields
    // merged.
    const Style s = resolveStyle(sheet, "a");
    EXPECT_EQ(s.fontSize, 1.0f);
    EXPECT_EQ(s.padding, 2.0f);
}

TEST(StyleSheetFile, TheAppsSheetParses) {
    std::ifstream in(PRESSMARK_STYLES);
    ASSERT_TRUE(in);
    const StyleSheet sheet = parseStyleSheet(json::parse(in));
    // The renderer's own names and every kind's default look are there.
    for (const char* name : {"button", "label", "text field", "toggle", "drop-down", "slider",
                             "dropdownList", "dropdownItem", "toast"})
        EXPECT_TRUE(sheet.contains(name)) << name;
}

}  // namespace
}  // namespace pm::engine
