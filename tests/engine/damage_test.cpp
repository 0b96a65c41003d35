/*
 * Checks damageBetween, which compares two draw lists and returns the rectangles that need
 * repainting. Most cases start from the same small frame, alter one thing and then test both sides
 * of the bargain: what changed must be covered, and the total area must stay small. EvenMetrics
 * supplies text sizes, so expected boxes can be written as plain numbers. The remaining tests
 * cover equal lists, many scattered changes and the bounds of a turned picture.
 */
#include "engine/damage.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/even_metrics.hpp"

namespace pm::engine {
namespace {

using test::EvenMetrics;

// Shared by every frame, so two calls of frame() hold the same texture pointer and differ only in
// what a case changes.
const platform::TexturePtr kPicture = std::make_shared<platform::Texture>(10, 10);

// A small frame: a backdrop, a picture, a clipped text and a line, and a pop with nothing to pop
// that a case may turn into a command of its own.
DrawList frame() {
    DrawList l;
    // The cases address these commands by index, so inserting or reordering one here means
    // adjusting their numbers.
    l.commands = {DrawRoundRect{{0, 0, 720, 1280}, 0, {20, 20, 20, 255}},
                  DrawImage{kPicture, 0, 0, 10, 10, {100, 100, 50, 50}},
                  DrawPushClip{{0, 600, 720, 200}},
                  DrawText{"00:01", 300, 650, 20, false, {255, 255, 255, 255}},
                  DrawPopClip{},
                  DrawLine{10, 1000, 110, 1000, 4, {255, 0, 0, 255}},
                  DrawPopClip{}};
    return l;
}

// Whether one of the rectangles holds the whole of `r`.
bool covered(const std::vector<DrawRect>& damage, const DrawRect& r) {
    // One rectangle has to contain r by itself; several that cover it only jointly do not count.
    for (const auto& d : damage)
        if (d.x <= r.x && d.y <= r.y && d.x + d.w >= r.x + r.w && d.y + d.h >= r.y + r.h)
            return true;
    return false;
}

// Overlapping rectangles are counted once each, so the sum can exceed the area really covered but
// never fall below it.
float area(const std::vector<DrawRect>& damage) {
    float a = 0;
    for (const auto& d : damage) a += d.w * d.h;
    return a;
}

TEST(Damage, CoversWhatChangedAndLittleElse) {
    struct Case {
        const char* what;
        std::function<void(DrawList&)> change;
        std::vector<DrawRect> mustCover;
        float maxArea;  // the backdrop is 921600: a change must not spread over the screen
    };
    // The expected boxes follow from frame(). The text's five characters at size 20 take 50 x 25.
    // The clip starts at y 600, so cutting its height to 60 ends it at 660 and leaves 10 rows of
    // the text that starts at 650. The line at y 1000 is 4 thick and therefore spans 998 to 1002.
    const Case cases[] = {
        {"a changed text: its old and new run",
         [](DrawList& l) { std::get<DrawText>(l.commands[3]).text = "00:02"; },
         {{300, 650, 50, 25}},
         5000},
        {"a moved picture: where it was and where it is",
         [](DrawList& l) { std::get<DrawImage>(l.commands[1]).dst.x = 400; },
         {{100, 100, 50, 50}, {400, 100, 50, 50}},
         8000},
        {"a picture's new frame (same texture, new version)",
         [](DrawList& l) { std::get<DrawImage>(l.commands[1]).version = 7; },
         {{100, 100, 50, 50}},
         4000},
        {"a clip change: what is drawn inside it",
         [](DrawList& l) { std::get<DrawPushClip>(l.commands[2]).rect.h = 60; },
         {{300, 650, 50, 10}},
         5000},
        {"a command gone",
         [](DrawList& l) { l.commands.erase(l.commands.begin() + 5); },
         {{10, 998, 100, 4}},
         3000},
        {"a command added over the others",
         [](DrawList& l) {
             l.commands.back() = DrawRoundRect{{500, 200, 100, 80}, 8, {0, 0, 255, 128}};
         },
         {{500, 200, 100, 80}},
         12000},
        {"two overlapping commands drawn the other way round",
         [](DrawList& l) {
             l.commands.back() = DrawRoundRect{{90, 90, 40, 40}, 0, {0, 255, 0, 255}};
             // The picture now comes last and the new square takes its place at index 1. The
             // square spans 90 to 130 and the picture 100 to 150, so together they need 90 to 150
             // both ways.
             std::swap(l.commands[1], l.commands.back());
         },
         {{90, 90, 60, 60}},
         921600},
        {"a new clear colour: everything",
         [](DrawList& l) {
             // The clear colour belongs to the list and not to any command, so comparing commands
             // alone would miss this change.
             l.clear = {1, 2, 3, 255};
         },
         {{0, 0, 720, 1280}},
         921600},
    };
    const EvenMetrics metrics;
    for (const auto& c : cases) {
        DrawList after = frame();
        c.change(after);
        const auto damage = damageBetween(frame(), after, metrics);
        ASSERT_FALSE(damage.empty()) << c.what;
        for (const auto& r : c.mustCover) EXPECT_TRUE(covered(damage, r)) << c.what;
        EXPECT_LE(area(damage), c.maxArea) << c.what;
    }
}

TEST(Damage, AnUnchangedFrameGivesNone) {
    EXPECT_TRUE(damageBetween(frame(), frame(), EvenMetrics{}).empty());
    EXPECT_TRUE(damageBetween(DrawList{}, DrawList{}, EvenMetrics{}).empty());
}

// Changes all over the screen become a few rectangles, never one per command.
TEST(Damage, ManyScatteredChangesBecomeFewRectangles) {
    DrawList before;
    DrawList after;
    // Texts alternate between x 0 and x 600 while y runs from 0 to 1170 in steps of 30, so no
    // single small rectangle could hold them.
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 2) * 600;
        const auto y = static_cast<float>(i * 30);
        before.commands.emplace_back(
            DrawText{.text = std::string(1, 'a'), .x = x, .y = y, .size = 10});
        after.commands.emplace_back(
            DrawText{.text = std::string(1, 'b'), .x = x, .y = y, .size = 10});
    }
    const auto damage = damageBetween(before, after, EvenMetrics{});
    // The limit alone could be met by dropping changes, so the loop below also demands that each
    // of the 40 texts is covered.
    EXPECT_LE(damage.size(), 8u);
    for (int i = 0; i < 40; ++i)
        EXPECT_TRUE(
            covered(damage, {static_cast<float>(i % 2) * 600, static_cast<float>(i * 30), 5, 12}))
            << i;
}

TEST(Damage, TurnedPictureCoversItsTurnedCorners) {
    // The box is 200 x 20 with its centre at (200, 110). Turned by 90 degrees about that centre it
    // is 20 wide and 200 high, so it spans x 190 to 210 and reaches down to y 210, where the
    // unturned box ends at 120.
    const DrawImage turned{kPicture, 0, 0, 10, 10, {100, 100, 200, 20}, 90};
    const DrawRect b = boundsOf(turned, EvenMetrics{});
    EXPECT_LE(b.x, 190);
    EXPECT_LE(b.y, 110 - 90);
    EXPECT_GE(b.x + b.w, 210);
    EXPECT_GE(b.y + b.h, 110 + 100);
}

}  // namespace
}  // namespace pm::engine
