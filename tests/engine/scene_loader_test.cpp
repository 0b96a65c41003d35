/*
 * Feeds JSON scenes, most of them put together from small fragments, to the loader and checks both
 * outcomes: a widget tree with a controller bound to it, or a SceneError that lists the problems.
 * Text goes through the harness, which leaves the scene in its engine so that buttons can be
 * pressed; files go through SceneLoader::loadFile, which hands the scene and its controllers back
 * to the caller. Both ways use the same registry, so what Home declares in describe decides which
 * bindings, values and handlers a scene may name.
 */
#include "engine/scene_loader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <fstream>

#include "tests/engine/harness.hpp"

namespace pm::engine {
namespace {

using test::Harness;

// Title and Mode are required and the other three are optional, so a scene with this controller
// has to bind at least those two. The pointers refer to widgets owned by the scene tree and hold
// only while that tree lives.
struct Home final : Controller {
    Label* Title = nullptr;
    Toggle* Mode = nullptr;
    Label* Spare = nullptr;
    std::vector<platform::SoundClip> Clips;
    std::string Unit;
    // Each handler appends here, so one list shows the order of the calls as well as their
    // arguments.
    std::vector<std::string> said;
    void describe(Description& d) override {
        d.bind("Title", Title);
        d.bind("Mode", Mode);
        d.bind("Spare", Spare, Need::Optional);
        d.sounds("Clips", Clips, Need::Optional);
        d.text("Unit", Unit, Need::Optional);
        // The three registrations differ in the argument they take, and an event in the scene has
        // to match: naming say without an argument is a load error, not a call with empty text.
        d.handler("go", [this] { said.push_back("go"); });
        d.handlerWithText("say", [this](const std::string& s) { said.push_back(s); });
        d.handlerWithInt("pick", [this](int i) { said.push_back(std::to_string(i)); });
    }
};

// Holds a factory, not an instance, so each load builds its own Home and no test sees calls
// recorded by another. The key is the name that "class" gives in the scene.
ControllerRegistry registry() {
    return {{"Home", [] { return std::make_unique<Home>(); }}};
}

// Both arguments are pasted between list brackets as they stand: the caller supplies the commas
// between entries, and an empty string gives an empty list. Widget paths begin below the unnamed
// root, so a top-level widget is found by its name alone.
std::string scene(const std::string& widgets, const std::string& controller) {
    return R"({"root": {"kind": "view", "name": "", "children": [)" + widgets +
           R"(]}, "controllers": [)" + controller + "]}";
}

// There is no comma at the end, so a test that adds widgets starts its text with one. Mode is on
// and Other is hidden so that values read from the scene differ from what a new toggle or an
// untouched view would show.
const std::string kWidgets = R"({"kind": "label", "name": "Title", "text": "hi"},
    {"kind": "toggle", "name": "Mode", "on": true, "children": [{"kind": "label", "name": "L", "text": "mode"}]},
    {"kind": "view", "name": "Other", "shown": false})";
// Only the key and its object, without outer braces, so a case can either close the controller
// entry or go on with "values".
const std::string kBindings = R"("bindings": {"Title": "Title", "Mode": "Mode"})";

TEST(SceneLoader, BindsWidgetsWiresEventsWithArgumentsAndBuiltIns) {
    Harness h;
    // The event list mixes the forms an action can take: a bare handler name, calls with a text
    // and with a number, and show and hide, which take a widget path instead of a handler. One
    // press has to run them all in the order written.
    h.load(scene(kWidgets + R"(,
        {"kind": "button", "name": "A", "onClick": ["Home.go", {"call": "Home.say", "arg": "hello"},
                                                    {"call": "Home.pick", "arg": 3}, {"show": "Other"}, {"hide": "Title"}]})",
                 R"({"class": "Home", )" + kBindings + R"(, "values": {"Unit": "unit-1"}})"),
           registry());
    auto* home = dynamic_cast<Home*>(h.engine->controller("Home"));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Title->text(), "hi");
    EXPECT_TRUE(home->Mode->isOn());
    EXPECT_EQ(home->Mode->label()->text(), "mode");
    // Optional and not bound, so the pointer keeps its initial null and the load still succeeds.
    EXPECT_EQ(home->Spare, nullptr);
    EXPECT_EQ(home->Unit, "unit-1");
    h.engine->press(h.widget<Button>("A"));
    EXPECT_EQ(home->said, (std::vector<std::string>{"go", "hello", "3"}));
    EXPECT_TRUE(h.engine->scene().find("Other")->shown());
    EXPECT_FALSE(home->Title->shown());
}

// Each case holds one mistake and must give exactly one problem, so a mistake that sets off
// follow-on messages fails here too. Messages are matched as substrings, which leaves the loader
// free to put the place of the error around them.
TEST(SceneLoader, EachProblemGetsOneClearLine) {
    struct Case {
        std::string name;
        std::string json;
        std::string message;
    };
    // A controller entry that is valid by itself, so the cases using it can fail only for their
    // widgets.
    const std::string ok = R"({"class": "Home", )" + kBindings + "}";
    // The number cases fail in different ways: 1e300 is written as a floating value and is refused
    // as not whole, 99999999999 is whole but does not fit 32 bits, and 1e39 is a valid double but
    // beyond the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"unknown widget path",
         scene(kWidgets,
               R"({"class": "Home", "bindings": {"Title": "Nowhere/Title", "Mode": "Mode"}})"),
         "binding 'Title' names an unknown widget path 'Nowhere/Title'"},
        {"unknown handler",
         scene(kWidgets + R"(, {"kind": "button", "name": "B", "onClick": ["Home.fly"]})", ok),
         "unknown handler 'Home.fly'"},
        {"unbound binding", scene(kWidgets, R"({"class": "Home", "bindings": {"Title": "Title"}})"),
         "unbound binding 'Mode'"},
        {"missing asset",
         scene(kWidgets, R"({"class": "Home", )" + kBindings +
                             R"(, "values": {"Clips": ["sounds/none.wav"]}})"),
         "missing asset 'sounds/none.wav'"},
        {"wrong kind",
         scene(kWidgets, R"({"class": "Home", "bindings": {"Title": "Mode", "Mode": "Mode"}})"),
         "binding 'Title' needs a label, 'Mode' is a toggle"},
        {"unknown class", scene(kWidgets, R"({"class": "Nobody"})"),
         "controller 'Nobody': unknown controller class"},
        {"argument missing",
         scene(kWidgets + R"(, {"kind": "button", "name": "B", "onClick": ["Home.say"]})", ok),
         "handler 'Home.say' takes a text argument"},
        {"unknown key", scene(R"({"kind": "label", "name": "X", "txt": "typo"})", ""),
         "unknown key 'txt' for a label"},
        {"unknown style", scene(R"({"kind": "label", "name": "X", "style": "nope"})", ""),
         "unknown style 'nope'"},
        {"back names no button",
         scene(R"({"kind": "view", "name": "V", "back": "X", "children": [
                    {"kind": "label", "name": "X"}]})",
               ""),
         "'back' names no button inside it ('X')"},
        {"show unknown",
         scene(kWidgets + R"(, {"kind": "button", "name": "B", "onClick": [{"show": "Gone"}]})",
               ok),
         "unknown widget path 'Gone'"},
        {"not json", "{", "not valid JSON"},
        {"a number JSON cannot hold", R"({"root": 1E99999})", "not valid JSON"},
        // Once escaped the loader as other exceptions, or converted out of range.
        {"number too large",
         scene(R"({"kind": "field", "name": "F", "characterLimit": 1e300})", ""),
         "'characterLimit' must be a whole number"},
        {"integer too large",
         scene(R"({"kind": "dropdown", "name": "D", "value": 99999999999})", ""),
         "'value' is out of range"},
        {"float too large", scene(R"({"kind": "label", "name": "X", "rect": [0, 0, 1e39, 1]})", ""),
         "'rect' is out of range"},
        {"controller not an object", scene(kWidgets, R"("Home")"),
         "controllers: an entry must be an object"},
        {"controllers not a list",
         R"({"root": {"kind": "view", "name": ""}, "controllers": {"class": "Home"}})",
         "'controllers' must be a list"},
        {"values not an object",
         scene(kWidgets, R"({"class": "Home", )" + kBindings + R"(, "values": "Unit"})"),
         "'values' must be an object"},
        {"sound name too long",
         scene(kWidgets, R"({"class": "Home", )" + kBindings + R"(, "values": {"Clips": [")" +
                             std::string(5000, 'x') + R"("]}})"),
         "missing asset 'xxx"},
        {"nested too deep",
         [] {
             // Grows both halves together, giving 200 views that each hold the next one and
             // exactly as many closing brackets. The text must be valid JSON, or the case would
             // meet the syntax error instead of the depth limit.
             std::string open, close;
             for (int i = 0; i < 200; ++i) {
                 open += R"({"kind": "view", "name": "v", "children": [)";
                 close += "]}";
             }
             return scene(open + close, "");
         }(),
         "widgets nest deeper than"},
    };
    for (const auto& c : cases) {
        // A new harness for each case, so nothing a failed load leaves behind can reach the next
        // one.
        Harness h;
        try {
            h.load(c.json, registry());
            ADD_FAILURE() << c.name << ": loaded";
        } catch (const SceneError& e) {
            // Has to hold before the first problem is read below. Unlike the other checks in this
            // loop, a failure here ends the test and the remaining cases do not run.
            ASSERT_EQ(e.problems().size(), 1u) << c.name << ": " << e.what();
            EXPECT_NE(e.problems()[0].find(c.message), std::string::npos)
                << c.name << ": " << e.problems()[0];
        }
    }
}

// The scene holds four separate mistakes: Home.fly is no handler, Nobody is no controller, Title
// points at no widget and Mode is not bound. The count is reached only if the loader goes on after
// each of them, in events and in bindings alike.
TEST(SceneLoader, ReportsAllProblemsAtOnce) {
    Harness h;
    try {
        h.load(
            scene(kWidgets +
                      R"(, {"kind": "button", "name": "B", "onClick": ["Home.fly", "Nobody.go"]})",
                  R"({"class": "Home", "bindings": {"Title": "Gone"}})"),
            registry());
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_EQ(e.problems().size(), 4u) << e.what();
    }
}

TEST(SceneLoader, LoadsSoundsFromTheAssetFolderNamedByWhereTheyAreBound) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("pm-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    // Only the four letters a WAV file starts with, yet the load has to accept it. The temporary
    // stream closes at the end of the statement, so the content is on disk before the loader looks
    // for it.
    std::ofstream(dir / "sounds" / "a.wav") << "RIFF";
    const auto file = dir / "scene.json";
    std::ofstream(file) << scene(kWidgets,
                                 R"({"class": "Home", )" + kBindings +
                                     R"(, "values": {"Clips": ["sounds/a.wav", "sounds/a.wav"]}})");
    Harness h;
    auto loaded = SceneLoader::loadFile(file, registry(), h.services());
    auto* home = dynamic_cast<Home*>(loaded.controllers.at(0).get());
    ASSERT_EQ(home->Clips.size(), 2u);
    // Both entries name the same file, so the source cannot come from the file name: it is made of
    // the class, the value's name and the index counted from zero.
    EXPECT_EQ(home->Clips[1].source, "Home.Clips[1]");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pm::engine

namespace pm::engine {
namespace {

TEST(SceneLoader, InitialValuesThatDependOnChildrenAreAppliedAfterThem) {
    Harness h;
    // In each object the value is written before the children it depends on. D must replace
    // "stale" with option 2, "c", and First, which gives no value, with option 0, "a". The content
    // is 400 tall in a view of 100, which leaves 300 to scroll, so 150 fits once Content exists.
    h.load(R"({"root": {"kind": "view", "name": "", "children": [
        {"kind": "dropdown", "name": "D", "options": ["a", "b", "c"], "value": 2,
         "children": [{"kind": "label", "name": "Caption", "text": "stale"}]},
        {"kind": "dropdown", "name": "First", "options": ["a", "b"],
         "children": [{"kind": "label", "name": "Caption", "text": "stale"}]},
        {"kind": "scroll", "name": "S", "rect": [0, 0, 100, 100], "scrollY": 150,
         "children": [{"kind": "view", "name": "Content", "rect": [0, 0, 100, 400]}]}]}})",
           {});
    EXPECT_EQ(h.widget<Dropdown>("D").caption()->text(), "c");
    EXPECT_EQ(h.widget<Dropdown>("First").caption()->text(), "a");
    EXPECT_FLOAT_EQ(h.widget<ScrollRect>("S").scrollY(), 150);
}

}  // namespace
}  // namespace pm::engine

namespace pm::engine {
namespace {

// Views and controllers in files of their own, spliced where the list names them.
class SceneIncludes : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("pm-include-" + std::to_string(::getpid()));
        // Creates dir_ on the way as well. Files can be written only to these two levels, because
        // write makes no folders.
        std::filesystem::create_directories(dir_ / "views");
    }
    // The folder name is the same for all tests in one process, so it has to go after each test,
    // or the next one would find its files.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
    }
    // The folder of scene.json serves as the asset folder. Include names count from there even
    // inside an included file: views/rest.json has to say "views/more.json", not "more.json".
    LoadedScene load(const std::string& text) {
        write("scene.json", text);
        return SceneLoader::loadFile(dir_ / "scene.json", registry(), h_.services());
    }
    // An empty result means that the scene loaded, so callers check the size before they index.
    // Exceptions other than SceneError pass through and fail the test.
    std::vector<std::string> problemsOf(const std::string& text) {
        try {
            load(text);
        } catch (const SceneError& e) {
            return e.problems();
        }
        return {};
    }
    std::filesystem::path dir_;
    Harness h_;
};

TEST_F(SceneIncludes, SplicesWidgetsListsAndControllers) {
    write("views/title.json", R"({"kind": "label", "name": "Title", "text": "hi"})");
    // A file may hold a list as well as a single entry, and the list may include further files.
    write("views/rest.json", R"([{"kind": "toggle", "name": "Mode"}, {"include": "views/more.json"}])");
    write("views/more.json", R"({"kind": "view", "name": "Other"})");
    write("home.json", R"({"class": "Home", )" + kBindings + "}");
    auto loaded = load(scene(R"({"include": "views/title.json"}, {"include": "views/rest.json"})",
                             R"({"include": "home.json"})"));
    const auto& kids = loaded.scene->root().children();
    // One widget comes from title.json and two by way of rest.json, in the order of the includes.
    // If the list were kept as one child instead of being spliced, there would be two.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0]->name(), "Title");
    EXPECT_EQ(kids[1]->name(), "Mode");
    EXPECT_EQ(kids[2]->name(), "Other");
    auto* home = dynamic_cast<Home*>(loaded.controllers.at(0).get());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Title->text(), "hi");
}

TEST_F(SceneIncludes, EachBadIncludeIsOneProblem) {
    // Has no end of its own, so only the depth limit stops it, and that must be said once and not
    // at each level.
    write("views/self.json", R"([{"include": "views/self.json"}])");
    write("views/broken.json", R"({"kind": )");
    const auto problems = problemsOf(scene(
        R"({"include": "views/none.json"}, {"include": "../outside.json"}, {"include": "/etc/passwd"},
           {"include": "views/broken.json"}, {"include": "views/self.json"}, {"include": 3})",
        ""));
    // Problems come in the order of the includes, so each index below belongs to the include at
    // the same place in the list.
    ASSERT_EQ(problems.size(), 6u);
    EXPECT_NE(problems[0].find("missing asset 'views/none.json' (include)"), std::string::npos);
    EXPECT_NE(problems[1].find("not a file inside the asset folder"), std::string::npos);
    EXPECT_NE(problems[2].find("not a file inside the asset folder"), std::string::npos);
    EXPECT_NE(problems[3].find("include 'views/broken.json'"), std::string::npos);
    EXPECT_NE(problems[4].find("levels deep"), std::string::npos);
    EXPECT_NE(problems[5].find("not a file inside the asset folder"), std::string::npos);
}

// Before, only the depth was limited: a file including itself six times at each level was read
// 6^8 times (40 s, 1.2 GB). Now the files and bytes included in all are limited too, and said once.
TEST_F(SceneIncludes, TheFilesAndBytesIncludedInAllAreLimited) {
    // Holds one include and its comma. Five copies and a last one without the comma make the six
    // entries of the fan.
    const std::string six = R"({"include": "views/fan.json"}, )";
    write("views/fan.json", "[" + six + six + six + six + six + R"({"include": "views/fan.json"}])");
    // 1 << 20 letters are 1 MiB, so the twelve includes below come to a little over 12 MiB
    // although only one file is on disk.
    std::string big = R"([{"kind": "label", "name": "Big", "text": ")" + std::string(1 << 20, 'x') +
                      R"("}])";
    write("views/big.json", big);
    std::string many;
    // Each piece ends in a comma, so the case using this text has to close the list with a widget
    // of its own.
    for (int i = 0; i < 12; ++i) many += R"({"include": "views/big.json"}, )";
    const struct {
        const char* what;
        std::string children;
        const char* problem;
    } cases[] = {
        {"a fan of self-includes", R"({"include": "views/fan.json"})", "included files in all"},
        {"12 MiB of included text", many + R"({"kind": "view", "name": "End"})", "MiB in all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = std::chrono::steady_clock::now();
        const auto problems = problemsOf(scene(c.children, ""));
        // Seconds even in a sanitizer build; without the limits it ran for minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        // Other problems may stand beside the limit's own, so only messages with its text are
        // counted. Repeating it for each refused include would push the count above one.
        const auto count = std::count_if(problems.begin(), problems.end(), [&](const auto& p) {
            return p.find(c.problem) != std::string::npos;
        });
        EXPECT_EQ(count, 1) << ::testing::PrintToString(problems).substr(0, 2000);
    }
}

}  // namespace
}  // namespace pm::engine
