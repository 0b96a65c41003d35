#include "engine/painter.hpp"

#include <gtest/gtest.h>

#include "tests/engine/even_metrics.hpp"
#include "tests/engine/harness.hpp"

namespace pm::engine {
namespace {

// 32-pixel text: characters 16 wide, lines 40 tall.
const char* kScene = R"({
  "styles": { "oneLine": { "wrap": false } },
  "root": { "kind": "view", "name": "App", "rect": [0, 0, 720, 1280], "children": [
    { "kind": "label", "name": "Wrapped", "rect": [0, 0, 100, 200], "text": "aaaa bbbb" },
    { "kind": "label", "name": "Long", "rect": [200, 0, 100, 50], "text": "aaaaaaaaaa",
      "style": "oneLine" },
    { "kind": "field", "name": "F", "rect": [0, 300, 400, 90], "text": "abcd" },
    { "kind": "scroll", "name": "L", "rect": [0, 500, 400, 200], "children": [
      { "kind": "view", "name": "Content", "rect": [0, 0, 400, 800], "children": [
        { "kind": "label", "name": "Shown", "rect": [0, 0, 400, 100], "text": "top" },
        { "kind": "label", "name": "Below", "rect": [0, 400, 400, 100], "text": "far" } ] } ] } ] }
})";

struct PainterTest : ::testing::Test {
    test::Harness harness;
    test::EvenMetrics metrics;
    Painter painter{metrics};

    void SetUp() override { harness.load(kScene, {}); }
    Scene& scene() { return harness.engine->scene(); }
    DrawList paint(const InteractionState& state = {}) { return painter.paint(scene(), state); }

    // The text runs, with the clip they are drawn under (empty: none).
    struct Run {
        DrawText text;
        DrawRect clip;
    };
    static std::vector<Run> runs(const DrawList& l) {
        std::vector<Run> out;
        DrawRect clip;
        for (const auto& c : l.commands) {
            if (const auto* p = std::get_if<DrawPushClip>(&c)) clip = p->rect;
            if (std::holds_alternative<DrawPopClip>(c)) clip = {};
            if (const auto* t = std::get_if<DrawText>(&c)) out.push_back({*t, clip});
        }
        return out;
    }
    std::vector<Run> runsOf(const DrawList& l, std::string_view text) const {
        std::vector<Run> out;
        for (const auto& r : runs(l))
            if (r.text.text.find(text) != std::string::npos) out.push_back(r);
        return out;
    }
    float widthOf(const DrawText& t) const { return metrics.width(t.text, t.size, t.bold); }
};

// Text is laid out in the engine, so every form wraps and shrinks alike: a label's text keeps to
// its box.
TEST_F(PainterTest, TextIsWrappedOrSetSmallerToStayInItsBox) {
    const DrawList l = paint();
    // "aaaa bbbb" is 144 wide: each word on a line of its own.
    const auto first = runsOf(l, "aaaa ");
    const auto second = runsOf(l, "bbbb");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text.y - first[0].text.y, 40);
    for (const auto& r : {first[0], second[0]}) EXPECT_LE(r.text.x + widthOf(r.text), 100);

    const auto shrunk = runsOf(l, "aaaaaaaaaa");
    ASSERT_EQ(shrunk.size(), 1u);
    EXPECT_LT(shrunk[0].text.size, 32);
    EXPECT_GE(shrunk[0].text.x, 200);
    EXPECT_LE(shrunk[0].text.x + widthOf(shrunk[0].text), 301);
}

// A list's rows are clipped to the list, and rows scrolled out of it are not drawn at all.
TEST_F(PainterTest, ListContentIsClippedToTheList) {
    const DrawList l = paint();
    const auto top = runsOf(l, "top");
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].clip, (DrawRect{0, 500, 400, 200}));
    EXPECT_TRUE(runsOf(l, "far").empty());
    harness.widget<ScrollRect>("L").scrollTo(350);
    const auto far = runsOf(paint(), "far");
    ASSERT_EQ(far.size(), 1u);
    EXPECT_EQ(far[0].clip, (DrawRect{0, 500, 400, 200}));
}

// A press in a field puts the caret at the nearest character boundary of the text as painted,
// and the caret blinks.
TEST_F(PainterTest, CaretFollowsThePaintedText) {
    auto& field = harness.widget<TextField>("F");
    InteractionState state;
    // Left-aligned after the default padding of 16: characters at 16, 32, 48, 64, 80.
    const struct {
        float x;
        std::size_t caret;
    } cases[] = {{0, 0}, {23, 0}, {25, 1}, {47, 2}, {70, 3}, {79, 4}, {400, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(painter.caretAt(scene(), field, state, c.x), c.caret) << c.x;

    state.editing = &field;
    state.focused = &field;
    state.caret = 2;
    state.anchor = 2;
    const auto caretIn = [&](double now) {
        state.now = now;
        for (const auto& c : paint(state).commands)
            if (const auto* r = std::get_if<DrawRoundRect>(&c);
                r && r->box.x == 48 && r->box.w <= 3 && r->box.y > 300)
                return true;
        return false;
    };
    EXPECT_TRUE(caretIn(0.1));
    EXPECT_FALSE(caretIn(Painter::kCaretBlink + 0.1));
    EXPECT_TRUE(caretIn(2 * Painter::kCaretBlink + 0.1));
}

// A toast naming a file by its whole path shows all of it on the screen, cut after '/', in the
// strip under the views' controls.
TEST_F(PainterTest, AToastShowsALongPathWhole) {
    const std::string path = "/home/someone/Pictures/Pressmark/2024-03-05_comparison.png";
    DrawList l = paint();
    const std::size_t before = l.commands.size();
    painter.addToasts(l, scene(), {{"Saved " + path, 1}});
    std::string shown;
    for (std::size_t i = before; i < l.commands.size(); ++i) {
        const auto* t = std::get_if<DrawText>(&l.commands[i]);
        if (!t) continue;
        shown += t->text;
        EXPECT_GE(t->x, 0);
        EXPECT_LE(t->x + widthOf(*t), 720);
        EXPECT_GE(t->y, 1100);
        EXPECT_LE(t->y + metrics.lineHeight(t->size, false), 1280);
    }
    EXPECT_EQ(shown, "Saved " + path);
}

}  // namespace
}  // namespace pm::engine

namespace pm::engine {
namespace {

// Where a toast stands: as low as it can without covering a shown text or control.
TEST(ToastPlacement, StandsClearOfTextsAndControls) {
    struct Case {
        const char* what;
        const char* children;
        float minTop, maxBottom;  // the toast's box must lie between
    };
    const Case cases[] = {
        {"nothing below: at the bottom", R"([])", 1150, 1280},
        {"a row of buttons at the bottom: above them",
         R"([{"kind": "button", "name": "B", "rect": [0, 1100, 720, 180]}])", 0, 1100},
        {"a text at the bottom: above it",
         R"([{"kind": "label", "name": "T", "rect": [300, 1200, 100, 40], "text": "x"}])", 0, 1200},
        {"an empty label is no text",
         R"([{"kind": "label", "name": "T", "rect": [0, 1100, 720, 180], "text": ""}])", 1150,
         1280},
        {"a hidden control is not there",
         R"([{"kind": "button", "name": "B", "rect": [0, 1100, 720, 180], "shown": false}])", 1150,
         1280},
        {"a backdrop over the whole screen is the ground, not a control",
         R"([{"kind": "button", "name": "B", "rect": [0, 0, 720, 1280]}])", 1150, 1280},
    };
    const test::EvenMetrics metrics;
    for (const auto& c : cases) {
        test::Harness harness;
        const std::string json = std::string(R"({"root": {"kind": "view", "name": "App",
            "rect": [0, 0, 720, 1280], "children": )") +
                                 c.children + "}}";
        Scene& scene = harness.load(json, {}).scene();
        Painter painter(metrics);
        DrawList l = painter.paint(scene, {});
        const std::size_t before = l.commands.size();
        painter.addToasts(l, scene, {{"Saved", 1}});
        ASSERT_GT(l.commands.size(), before) << c.what;
        const auto* pill = std::get_if<DrawRoundRect>(&l.commands[before]);
        ASSERT_NE(pill, nullptr) << c.what;
        EXPECT_GE(pill->box.y, c.minTop) << c.what;
        EXPECT_LE(pill->box.y + pill->box.h, c.maxBottom) << c.what;
    }
}

// A view with no gap the toast fits in: its text is set smaller, and as wide as the screen allows,
// to stand under the lowest control.
TEST(ToastPlacement, IsSetSmallerWhereNoGapHoldsIt) {
    std::string rows;
    for (int i = 0; i < 9; ++i)
        rows += std::string(i ? "," : "") + R"({"kind": "button", "name": "B)" + std::to_string(i) +
                R"(", "rect": [0, )" + std::to_string(i * 130) + R"(, 720, 120]})";
    const char* messages[] = {
        "A message long enough to take three lines at its size",
        // A whole path takes more lines than the room holds at the usual width.
        "Time-lapse saved as /tmp/pressmark-sim-vn9NVQ/gallery/timelapse-20240305-080009.gif",
    };
    for (const char* message : messages) {
        test::Harness harness;
        Scene& scene = harness
                           .load(R"({"root": {"kind": "view", "name": "App",
        "rect": [0, 0, 720, 1280], "children": [)" +
                                     rows + "]}}",
                                 {})
                           .scene();
        const test::EvenMetrics metrics;
        Painter painter(metrics);
        DrawList l = painter.paint(scene, {});
        const std::size_t before = l.commands.size();
        painter.addToasts(l, scene, {{message, 1}});
        const auto* pill = std::get_if<DrawRoundRect>(&l.commands[before]);
        ASSERT_NE(pill, nullptr) << message;
        EXPECT_GE(pill->box.y, 1160) << message;  // the last row ends at 1160
        EXPECT_LE(pill->box.y + pill->box.h, 1280) << message;
        EXPECT_GE(pill->box.x, 0) << message;
        EXPECT_LE(pill->box.x + pill->box.w, 720) << message;
        for (std::size_t i = before; i < l.commands.size(); ++i) {
            if (const auto* t = std::get_if<DrawText>(&l.commands[i])) {
                EXPECT_LT(t->size, 30) << message;
            }
        }
    }
}

}  // namespace
}  // namespace pm::engine
