/*
 * Exercises widgets and the scene tree directly, with no scene file and no engine: listeners count
 * or record events while values are set from code, and the getters show what was kept. The widget
 * tests fix the order inside a setter, which limits the value, stores it and then tells the
 * listeners, and does nothing when the value is unchanged. The scene tests move widgets into a
 * tree that owns them and work on through the references addChild returned, which hold until the
 * widget is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene.hpp"
#include "engine/widgets.hpp"

namespace pm::engine {
namespace {

TEST(Widgets, ValuesSetFromCodeFireTheirEventOnlyWhenTheyChange) {
    // Shared by all three widgets and never reset, so the expected totals add up: 1, then 2, then
    // 4.
    int fired = 0;
    TextField field("f");
    field.onValueChanged.addListener([&](const std::string&) { ++fired; });
    field.setText("12");
    field.setText("12");
    EXPECT_EQ(fired, 1);

    Toggle toggle("t");
    toggle.onValueChanged.addListener([&](bool) { ++fired; });
    toggle.setIsOn(false);  // already off
    toggle.setIsOn(true);
    toggle.setIsOn(true);
    EXPECT_EQ(fired, 2);

    Slider slider("s");
    slider.onValueChanged.addListener([&](float) { ++fired; });
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    // Limited to 1 before it is compared and stored, so setting 1 afterwards is no change. Only
    // 0.5 and 7 fire, which takes the total from 2 to 4.
    slider.setValue(7.0f);  // kept at 1
    slider.setValue(1.0f);
    EXPECT_EQ(fired, 4);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST(Widgets, TheHandlerSeesTheNewValueBeforeTheSetterReturns) {
    TextField field("f");
    std::string seen;
    // Reads the field and not the argument, which shows that the new text is stored before the
    // listeners run.
    field.onValueChanged.addListener([&](const std::string&) { seen = field.text(); });
    field.setText("abc");
    EXPECT_EQ(seen, "abc");
}

class DropdownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& cap = dd.addChild(std::make_unique<Label>("Caption"));
        caption = dynamic_cast<Label*>(&cap);
        // Filled in directly, which leaves the index at 0 and the caption empty until a setter
        // changes the index.
        dd.options = {"zero", "one", "two"};
    }
    Dropdown dd{"d"};
    Label* caption = nullptr;
};

TEST_F(DropdownTest, NewIndexIsClampedRefreshesTheCaptionAndFires) {
    std::vector<int> seen;
    dd.onValueChanged.addListener([&](int v) { seen.push_back(v); });
    dd.setValue(0);  // same index: nothing, caption untouched
    EXPECT_EQ(caption->text(), "");
    // The last index is 2, so 9 becomes 2, and -4 below becomes 0. Listeners receive the limited
    // index, not the one asked for.
    dd.setValue(9);
    EXPECT_EQ(dd.value(), 2);
    EXPECT_EQ(caption->text(), "two");
    dd.setValue(-4);
    EXPECT_EQ(dd.value(), 0);
    EXPECT_EQ(caption->text(), "zero");
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));
}

TEST_F(DropdownTest, AHandlerThatSetsTheIndexAgainRunsNestedToCompletion) {
    std::vector<std::string> trace;
    dd.onValueChanged.addListener([&](int v) {
        trace.push_back("enter " + std::to_string(v));
        // The inner call stores 1 and runs this listener to its end before it returns. The outer
        // run therefore still has v == 2 while value() already gives 1.
        if (v == 2) dd.setValue(1);  // refuse the last option: step back
        trace.push_back("leave " + std::to_string(v) + " at " + std::to_string(dd.value()));
    });
    dd.setValue(2);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"enter 2", "enter 1", "leave 1 at 1", "leave 2 at 1"}));
    // The outer setter must not write the caption after its listeners return, or it would put back
    // "two".
    EXPECT_EQ(caption->text(), "one");
}

TEST_F(DropdownTest, ChangingTheOptionsFiresNothingAndKeepsTheCaption) {
    int fired = 0;
    dd.onValueChanged.addListener([&](int) { ++fired; });
    dd.setValue(1);
    // The options are a plain member, so changing them passes through no setter: the caption keeps
    // the text it got when index 1 was set.
    dd.options.clear();
    dd.options.push_back("new");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(caption->text(), "one");
}

TEST(Widgets, FillAmountIsKeptBetweenZeroAndOne) {
    Image im("i");
    // NaN compares false with every number, so comparing against the two bounds alone would not
    // catch it; it has to end as 0.
    for (const auto& [set, kept] :
         std::vector<std::pair<float, float>>{{0.5f, 0.5f},
                                              {-0.02f, 0.0f},
                                              {1.5f, 1.0f},
                                              {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        im.setFillAmount(set);
        EXPECT_FLOAT_EQ(im.fillAmount(), kept) << set;
    }
}

TEST(Scene, TemplateClonesCopyValuesListenersAndChildrenButStayApart) {
    auto root = std::make_unique<View>("");
    auto& list = root->addChild(std::make_unique<View>("List"));
    auto templ = std::make_unique<Button>("Entry");
    templ->setShown(false);
    templ->rect = {1, 2, 300, 80};
    templ->addChild(std::make_unique<Label>("Text"));
    templ->addChild(std::make_unique<Image>("Thumb"));
    int clicks = 0;
    // Captures the counter by reference, so the copies of this listener in the clones add to the
    // same count: one click on each clone gives 2.
    templ->onClick.addListener([&] { ++clicks; }, "count");
    // templ is empty after the move, so the template is reached through t from here on.
    auto& t = dynamic_cast<Button&>(root->addChild(std::move(templ)));
    Scene scene(std::move(root));

    // The clones go below List while the template stays below the root, so List ends with two
    // children and both are named Entry.
    auto& a = dynamic_cast<Button&>(scene.instantiate(t, list));
    auto& b = dynamic_cast<Button&>(scene.instantiate(t, list));
    a.setShown(true);
    dynamic_cast<Label&>(a.child(0)).setText("first");
    int aOnly = 0;
    // Added after cloning, so it belongs to this clone alone: b does not run it, and the template
    // still has one listener.
    a.onClick.addListener([&] { ++aOnly; });
    a.onClick.invoke();
    b.onClick.invoke();

    EXPECT_EQ(list.childCount(), 2u);
    EXPECT_EQ(a.path(), "List/Entry");
    EXPECT_EQ(a.rect.w, 300);
    EXPECT_EQ(dynamic_cast<Label&>(b.child(0)).text(), "");
    EXPECT_EQ(dynamic_cast<Image*>(&b.child(1))->kind(), WidgetKind::Image);
    EXPECT_FALSE(t.shown());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(aOnly, 1);
    EXPECT_EQ(t.onClick.listeners().size(), 1u);
    EXPECT_THROW((void)a.child(2), std::out_of_range);
}

TEST(Scene, FindsByPathAndForgetsTheSelectionOfADestroyedWidget) {
    auto root = std::make_unique<View>("");
    auto& home = root->addChild(std::make_unique<View>("Home"));
    auto& button = home.addChild(std::make_unique<Button>("Go"));
    Scene scene(std::move(root));
    EXPECT_EQ(scene.find("Home/Go"), &button);
    EXPECT_EQ(scene.find("Home/Nope"), nullptr);
    EXPECT_EQ(scene.find(""), &scene.root());
    scene.setSelected(&button);
    EXPECT_EQ(scene.selectedName(), "Go");
    // Destroys the parent of the selected button, so the selection has to be cleared for widgets
    // further down as well, or it would point at freed memory. The references home and button are
    // dead from here on.
    scene.destroy(home);
    EXPECT_EQ(scene.selected(), nullptr);
    EXPECT_EQ(scene.find("Home"), nullptr);
}

TEST(Widgets, ReachableNeedsTheWholeChainShownAndInteractable) {
    auto root = std::make_unique<View>("");
    auto& panel = root->addChild(std::make_unique<View>("Panel"));
    auto& button = panel.addChild(std::make_unique<Button>("B"));
    Scene scene(std::move(root));
    EXPECT_TRUE(button.reachable());
    // Only the panel changes, yet the button stops being reachable, because the state of each
    // ancestor counts.
    panel.setInteractable(false);
    EXPECT_FALSE(button.reachable());
    panel.setInteractable(true);
    panel.setShown(false);
    EXPECT_FALSE(button.reachable());
    // shown() gives the widget's own flag, which hiding the parent leaves alone;
    // shownInHierarchy() takes the parents into account.
    EXPECT_TRUE(button.shown());
    EXPECT_FALSE(button.shownInHierarchy());
}

TEST(Widgets, TypingKeepsOnlyWhatTheContentTypeAllows) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    };
    // A limit of 0 means no limit. A minus is kept only at the start of a number, so "-1-2"
    // becomes "-12", and a separator only after a digit, so ",1" becomes "1". Digits drops the
    // minus as well.
    for (const Case& c : {Case{ContentType::Digits, 0, "-12a3", "123"},
                          Case{ContentType::IntegerNumber, 0, "-1-2", "-12"},
                          // Group separators stay for the culture's parser to judge.
                          Case{ContentType::IntegerNumber, 0, "1,5x", "1,5"},
                          Case{ContentType::IntegerNumber, 0, "1.000", "1.000"},
                          Case{ContentType::IntegerNumber, 0, "1\u202F000 ", "1\u202F000 "},
                          Case{ContentType::IntegerNumber, 0, ",1", "1"},
                          Case{ContentType::DecimalNumber, 0, "0,5x.", "0,5."},
                          Case{ContentType::Standard, 3, "abcdef", "abc"},
                          Case{ContentType::Digits, 4, "99999", "9999"}}) {
        TextField f("f");
        f.contentType = c.type;
        f.characterLimit = c.limit;
        f.type(c.typed);
        EXPECT_EQ(f.text(), c.kept) << c.typed;
    }
}

}  // namespace
}  // namespace pm::engine
