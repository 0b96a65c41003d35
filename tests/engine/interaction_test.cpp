#include "engine/interaction.hpp"

#include <gtest/gtest.h>

#include "tests/engine/harness.hpp"

namespace pm::engine {
namespace {

const char* kScene = R"({
  "styles": { "cover": { "background": "#000000" } },
  "root": { "kind": "view", "name": "App", "rect": [0, 0, 720, 1280], "children": [
    { "kind": "button", "name": "Go", "rect": [100, 100, 200, 100],
      "children": [ { "kind": "label", "name": "Label", "rect": [0, 0, 200, 100], "text": "Go" } ] },
    { "kind": "button", "name": "Off", "rect": [400, 100, 200, 100], "interactable": false },
    { "kind": "view", "name": "Locked", "rect": [400, 250, 300, 100], "interactable": false,
      "children": [ { "kind": "button", "name": "Inner", "rect": [0, 0, 200, 100] } ] },
    { "kind": "button", "name": "Hidden", "rect": [100, 250, 200, 100], "shown": false },
    { "kind": "toggle", "name": "T", "rect": [100, 400, 300, 80] },
    { "kind": "field", "name": "F", "rect": [100, 500, 300, 90], "contentType": "digits" },
    { "kind": "field", "name": "G", "rect": [420, 500, 280, 90] },
    { "kind": "slider", "name": "S", "rect": [100, 620, 400, 60] },
    { "kind": "dropdown", "name": "D", "rect": [100, 700, 400, 90], "options": ["a", "b", "c"] },
    { "kind": "button", "name": "Under", "rect": [520, 700, 180, 90] },
    { "kind": "view", "name": "Cover", "rect": [510, 690, 200, 110], "style": "cover" },
    { "kind": "button", "name": "Through", "rect": [100, 1150, 200, 80] },
    { "kind": "view", "name": "Veil", "rect": [90, 1140, 300, 120], "style": "cover",
      "interactable": false },
    { "kind": "scroll", "name": "L", "rect": [100, 900, 400, 200], "rowHeight": 100, "children": [
      { "kind": "view", "name": "Content", "rect": [0, 0, 400, 800], "children": [
        { "kind": "button", "name": "Row0", "rect": [0, 0, 400, 100] },
        { "kind": "button", "name": "Row1", "rect": [0, 100, 400, 100] },
        { "kind": "button", "name": "Row3", "rect": [0, 300, 400, 100] } ] } ] } ] }
})";

// input is null until SetUp has loaded the scene. A button that was never clicked reads as 0,
// because looking up a missing name in clicks inserts a zero.
struct InteractionTest : ::testing::Test {
    test::Harness harness;
    Interaction* input = nullptr;
    std::map<std::string, int> clicks;
    std::vector<std::string> endEdits;

    template <class W>
    W& widget(const std::string& path) {
        return harness.widget<W>(path);
    }
    Scene& scene() { return harness.engine->scene(); }
    const InteractionState& state() const { return input->state(); }

    void SetUp() override {
        input = &harness.load(kScene, {}).interaction();
        // Buttons that should stay silent get a listener too, so a stray click is counted. The
        // listener can keep b as a bare pointer because it points at a string literal.
        for (const char* b : {"Go", "Off", "Locked/Inner", "Hidden", "Under", "Through",
                              "L/Content/Row0", "L/Content/Row1", "L/Content/Row3"})
            widget<Button>(b).onClick.addListener([this, b] { ++clicks[b]; });
        // Each finished edit is stored as name=text, for example F=130, so one vector shows which
        // fields ended, with what and in what order.
        for (const char* f : {"F", "G"})
            widget<TextField>(f).onEndEdit.addListener(
                [this, f](const std::string& t) { endEdits.push_back(std::string(f) + "=" + t); });
    }
    void click(float x, float y) {
        input->pointerDown(x, y);
        input->pointerUp(x, y);
    }
    // Sends one byte per call, so it suits ASCII only; a character of several bytes has to go to
    // textInput whole.
    void type(const std::string& text) {
        for (char c : text) input->textInput(std::string(1, c));
    }
};

TEST_F(InteractionTest, AClickReachesOnlyUsableButtons) {
    click(150, 150);
    EXPECT_EQ(clicks["Go"], 1);
    EXPECT_EQ(scene().selected(), &widget<Button>("Go"));
    click(450, 150);  // not interactable
    click(450, 300);  // inside a view that is not interactable
    click(150, 300);  // hidden
    click(600, 745);  // under a view that draws over it
    EXPECT_EQ(clicks["Off"] + clicks["Locked/Inner"] + clicks["Hidden"] + clicks["Under"], 0);
    click(200, 1190);  // under a view that draws over it but takes no input
    EXPECT_EQ(clicks["Through"], 1);
    // A press that slides off the button before release does nothing.
    input->pointerDown(150, 150);
    EXPECT_EQ(state().pressed, &widget<Button>("Go"));
    input->pointerMove(350, 150);
    EXPECT_EQ(state().pressed, nullptr);
    input->pointerUp(350, 150);
    EXPECT_EQ(clicks["Go"], 1);
}

// checkTap gives an empty problem when a tap would land, and otherwise one sentence naming the
// target and what stops it. Veil lies over Through but is not interactable, so it does not count
// as a cover, while Cover does.
TEST_F(InteractionTest, ATapSaysWhyItWouldNotReachItsTarget) {
    struct Case {
        const char* target;
        const char* problem;
    };
    for (const Case& c : {
             Case{"Go", ""},
             Case{"Off", "'Off' is not interactable"},
             Case{"Locked/Inner", "'Locked/Inner' is not interactable ('Locked' is not)"},
             Case{"Hidden", "'Hidden' is hidden"},
             Case{"Under", "'Under' is covered by 'Cover'"},
             Case{"Through", ""},
             Case{"L/Content/Row3", "'L/Content/Row3' is out of the scrolled area of 'L'"},
             Case{"Go/Label", "'Go/Label' is a label, which takes no taps"},
         }) {
        const Widget* target = scene().find(c.target);
        ASSERT_NE(target, nullptr) << c.target;
        EXPECT_EQ(input->checkTap(*target).problem, c.problem) << c.target;
    }
    // Scrolled into view, the row takes the tap at its centre.
    widget<ScrollRect>("L").scrollTo(250);
    // Scrolling by 250 moves Row3 from y 1200 up to 950, inside L's 900 to 1100, so the point to
    // tap is (300, 1000).
    const auto row = input->checkTap(widget<Button>("L/Content/Row3"));
    EXPECT_EQ(row.problem, "");
    click(row.x, row.y);
    EXPECT_EQ(clicks["L/Content/Row3"], 1);
    // An open list takes every tap.
    click(300, 745);
    EXPECT_EQ(input->checkTap(widget<Button>("Go")).problem, "the open list of 'D' takes the tap");
}

TEST_F(InteractionTest, AClickFlipsAToggle) {
    click(200, 440);
    EXPECT_TRUE(widget<Toggle>("T").isOn());
    click(200, 440);
    EXPECT_FALSE(widget<Toggle>("T").isOn());
}

// The text goes through these steps: 123, then 13 after Backspace in front of the 3, 913 with a 9
// at the start, 9130 with a 0 at the end, and 130 after Delete at the start. Listeners hear
// nothing until Enter, which reports the final text once.
TEST_F(InteractionTest, TypingEditsAtTheCaretAndEnterEndsTheEdit) {
    auto& f = widget<TextField>("F");
    click(200, 545);
    ASSERT_EQ(state().editing, &f);
    EXPECT_EQ(scene().selected(), &f);
    type("12x3");  // a digits field refuses the letter and keeps the caret
    EXPECT_EQ(f.text(), "123");
    EXPECT_EQ(state().caret, 3u);
    input->key(Key::Left);
    input->key(Key::Backspace);
    EXPECT_EQ(f.text(), "13");
    input->key(Key::Home);
    type("9");
    input->key(Key::End);
    type("0");
    input->key(Key::Home);
    input->key(Key::Delete);
    EXPECT_EQ(f.text(), "130");
    EXPECT_TRUE(endEdits.empty());
    input->key(Key::Enter);
    EXPECT_EQ(state().editing, nullptr);
    EXPECT_EQ(endEdits, std::vector<std::string>{"F=130"});
    type("5");  // no field in focus
    EXPECT_EQ(f.text(), "130");
}

TEST_F(InteractionTest, APressElsewhereOrTabEndsTheEdit) {
    click(500, 545);
    type("h");
    input->textInput("é");
    input->key(Key::Backspace);  // removes the whole two-byte character
    EXPECT_EQ(widget<TextField>("G").text(), "h");
    click(150, 150);  // the press both ends the edit and clicks
    EXPECT_EQ(endEdits, std::vector<std::string>{"G=h"});
    EXPECT_EQ(clicks["Go"], 1);
    // Tab ends the edit and goes on to the next field, with its text selected.
    click(200, 545);
    // F was entered and left without typing, and that still counts as an ended edit, which makes
    // two. G then opens holding h, and since that text is selected, x replaces it.
    input->key(Key::Tab);
    EXPECT_EQ(endEdits.size(), 2u);
    EXPECT_EQ(state().editing, &widget<TextField>("G"));
    type("x");
    EXPECT_EQ(widget<TextField>("G").text(), "x");
}

TEST_F(InteractionTest, TabMovesFocusThroughReachableControlsInReadingOrder) {
    // "Under" is left out: what a press cannot reach behind 'Cover', keys cannot either.
    const std::vector<std::string> order = {
        "Go", "T", "F", "G", "S", "D", "L/Content/Row0", "L/Content/Row1", "Through"};
    std::vector<std::string> got;
    for (const Widget* w : input->focusOrder()) got.push_back(w->path());
    EXPECT_EQ(got, order);
    // Round once forwards, then back: a field takes focus by editing, the rest by the ring.
    for (const auto& path : order) {
        input->key(Key::Tab);
        EXPECT_EQ(state().focused, scene().find(path)) << path;
        EXPECT_EQ(state().editing != nullptr, path == "F" || path == "G") << path;
    }
    input->key(Key::Tab);
    EXPECT_EQ(state().focused, scene().find("Go"));  // it wraps
    input->key(Key::Tab, {.shift = true});
    EXPECT_EQ(state().focused, scene().find("Through"));
    // Tab goes on from what the pointer pressed last, which itself shows no ring.
    click(200, 440);
    EXPECT_EQ(state().focused, nullptr);
    input->key(Key::Tab);
    EXPECT_EQ(state().focused, scene().find("F"));
}

TEST_F(InteractionTest, EnterOrSpacePressesTheFocusedControl) {
    input->key(Key::Tab);  // Go
    input->key(Key::Enter);
    input->key(Key::Space);
    EXPECT_EQ(clicks["Go"], 2);
    input->key(Key::Tab);  // T
    input->key(Key::Space);
    EXPECT_TRUE(widget<Toggle>("T").isOn());
    // A focused drop-down opens on Enter; Up and Down choose, Escape closes.
    auto& d = widget<Dropdown>("D");
    // From T, four Tabs pass F, G and S and stop on D.
    for (int i = 0; i < 4; ++i) input->key(Key::Tab);
    ASSERT_EQ(state().focused, &d);
    input->key(Key::Enter);
    EXPECT_EQ(state().openDropdown, &d);
    // D starts at option 0, so two steps down reach 2. Escape closes the list and keeps that
    // choice, and Up then steps back to 1 with the list closed.
    input->key(Key::Down);
    input->key(Key::Down);
    EXPECT_EQ(d.value(), 2);
    input->key(Key::Escape);
    EXPECT_EQ(state().openDropdown, nullptr);
    input->key(Key::Up);
    EXPECT_EQ(d.value(), 1);
    // Nothing in focus: Enter presses nothing.
    click(10, 10);
    input->key(Key::Enter);
    EXPECT_EQ(clicks["Go"], 2);
}

TEST_F(InteractionTest, EnterEndsAnEditAndLeavesNoFocusWhereTypingGoesNowhere) {
    click(200, 545);
    type("12");
    input->key(Key::Enter);
    EXPECT_EQ(state().editing, nullptr);
    EXPECT_EQ(state().focused, nullptr);
    type("3");
    EXPECT_EQ(widget<TextField>("F").text(), "12");
}

TEST_F(InteractionTest, ControlKeysSelectCopyCutAndPaste) {
    auto& g = widget<TextField>("G");
    click(500, 545);
    type("hello");
    const KeyModifiers ctrl{.ctrl = true};
    input->key(Key::A, ctrl);
    input->key(Key::C, ctrl);
    // End drops the selection; pasting with all of hello still selected would replace it and leave
    // one hello instead of two.
    input->key(Key::End);
    input->key(Key::V, ctrl);
    EXPECT_EQ(g.text(), "hellohello");
    // Shift and the caret keys select; typing replaces the selection, Ctrl+X cuts it.
    input->key(Key::Left, {.shift = true});
    input->key(Key::Left, {.shift = true});
    // The two shifted steps select the final lo. The p replaces both letters and the ! goes in
    // after it, so hellohello becomes hellohelp!.
    type("p!");
    EXPECT_EQ(g.text(), "hellohelp!");
    input->key(Key::Home);
    for (int i = 0; i < 5; ++i) input->key(Key::Right, {.shift = true});
    input->key(Key::X, ctrl);
    EXPECT_EQ(g.text(), "help!");
    input->key(Key::End);
    input->key(Key::V, ctrl);
    EXPECT_EQ(g.text(), "help!hello");
    // A digits field keeps its text and selection when the paste is refused.
    click(200, 545);
    input->key(Key::V, ctrl);
    EXPECT_EQ(widget<TextField>("F").text(), "");
}

TEST_F(InteractionTest, ASliderFollowsThePointer) {
    auto& s = widget<Slider>("S");
    const Box box = placementOf(s).box;
    // Takes the ends of the track from the engine's own geometry, so the expected 0.25 does not
    // depend on how the track sits in the box.
    const SliderGeometry g = sliderGeometry(box);
    input->pointerDown(g.trackX0 + 0.25f * (g.trackX1 - g.trackX0), 650);
    EXPECT_NEAR(s.value(), 0.25f, 1e-4f);
    input->pointerMove(700, 900);  // past the end, and off the slider
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    input->pointerUp(700, 900);
    // The left edge of the box would pull the value down if the slider were still held.
    input->pointerMove(box.x, 650);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
}

TEST_F(InteractionTest, ADropDownOpensItsListAndTakesTheChosenRow) {
    auto& d = widget<Dropdown>("D");
    int changes = 0;
    d.onValueChanged.addListener([&](int) { ++changes; });
    click(300, 745);
    ASSERT_EQ(state().openDropdown, &d);
    // The rows depend on D's box, its 3 options and the scene height of 1280. The click lands 10
    // in from the corner of row 2, the third option.
    const auto rows = dropdownRows(placementOf(d).box, 3, 1280.0f);
    click(rows[2].x + 10, rows[2].y + 10);
    EXPECT_EQ(d.value(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(state().openDropdown, nullptr);
    // A press outside the open list only closes it.
    click(300, 745);
    click(150, 150);
    EXPECT_EQ(state().openDropdown, nullptr);
    EXPECT_EQ(clicks["Go"], 0);
}

TEST_F(InteractionTest, PageAndEndKeysMoveTheList) {
    auto& list = widget<ScrollRect>("L");
    // The viewport is 200 high, a row 100: a page keeps one row of the last in view.
    const struct {
        Key key;
        float scrolled;
    } steps[] = {{Key::PageDown, 100}, {Key::PageDown, 200}, {Key::End, 600}, {Key::PageDown, 600},
                 {Key::PageUp, 500},   {Key::Home, 0},       {Key::PageUp, 0}};
    for (const auto& step : steps) {
        input->key(step.key);
        EXPECT_FLOAT_EQ(list.scrollY(), step.scrolled) << static_cast<int>(step.key);
    }
    // In a field being edited, Home and End move the caret instead.
    input->key(Key::End);
    click(200, 545);
    ASSERT_NE(state().editing, nullptr);
    input->key(Key::Home);
    EXPECT_FLOAT_EQ(list.scrollY(), 600);
}

TEST_F(InteractionTest, DraggingAListScrollsItInsteadOfClicking) {
    auto& list = widget<ScrollRect>("L");
    input->pointerDown(300, 950);
    input->pointerMove(300, 900);
    input->pointerMove(300, 800);
    input->pointerUp(300, 800);
    EXPECT_FLOAT_EQ(list.scrollY(), 150);
    EXPECT_EQ(clicks["L/Content/Row0"], 0);
    input->wheel(300, 1000, -1);  // three rows a notch
    EXPECT_FLOAT_EQ(list.scrollY(), 450);
    input->wheel(300, 1000, 20);
    EXPECT_FLOAT_EQ(list.scrollY(), 0);
    // A row below the list's viewport cannot be pressed through the clip.
    click(300, 1210);
    EXPECT_EQ(clicks["L/Content/Row3"], 0);
    click(300, 1050);
    EXPECT_EQ(clicks["L/Content/Row1"], 1);
}

// The press and the edit must not keep a pointer to a widget that is gone: the release and the
// typing that follow each destroy would otherwise use a dead one.
TEST_F(InteractionTest, AWidgetDestroyedWhileHeldIsForgotten) {
    input->pointerDown(300, 1050);
    scene().destroy(widget<Button>("L/Content/Row1"));
    input->pointerUp(300, 1050);
    EXPECT_EQ(state().pressed, nullptr);
    click(200, 545);
    scene().destroy(widget<TextField>("F"));
    type("1");
    EXPECT_EQ(state().editing, nullptr);
}

// Escape runs the back button of the innermost shown view that names one, if it can be used.
TEST(InteractionBackTest, EscapeRunsTheShownViewsBackButton) {
    test::Harness h;
    h.load(R"({"root": {"kind": "view", "name": "App", "rect": [0, 0, 720, 1280], "children": [
      {"kind": "view", "name": "Home", "rect": [0, 0, 720, 1280], "shown": false, "back": "Quit",
       "children": [{"kind": "button", "name": "Quit", "rect": [0, 0, 100, 100]}]},
      {"kind": "view", "name": "Tempo", "rect": [0, 0, 720, 1280], "back": "Back",
       "children": [
        {"kind": "button", "name": "Back", "rect": [0, 0, 100, 100]},
        {"kind": "view", "name": "Inner", "rect": [0, 0, 720, 1280], "back": "Close",
         "children": [{"kind": "button", "name": "Close", "rect": [0, 200, 100, 100]}]}]}]}})",
           {});
    std::vector<std::string> pressed;
    for (const char* b : {"Home/Quit", "Tempo/Back", "Tempo/Inner/Close"})
        h.widget<Button>(b).onClick.addListener([&pressed, b] { pressed.emplace_back(b); });
    Interaction& input = h.engine->interaction();
    input.key(Key::Escape);
    h.widget<View>("Tempo/Inner").setShown(false);
    input.key(Key::Escape);
    h.widget<Button>("Tempo/Back").setInteractable(false);
    input.key(Key::Escape);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Tempo/Inner/Close", "Tempo/Back"}));
}

}  // namespace
}  // namespace pm::engine
