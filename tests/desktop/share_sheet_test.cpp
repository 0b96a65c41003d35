// The desktop's share sheet: what its buttons do, that the opener gets the path as one argument
// and never through a shell, and that the app is out of focus and out of reach behind the sheet.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/common/png_codec.hpp"
#include "platform/desktop/desktop_front_end.hpp"
#include "platform/desktop/opener.hpp"
#include "platform/desktop/share_overlay.hpp"
#include "tests/engine/harness.hpp"
#include "tests/platform/temp_folder.hpp"

namespace pm::platform::desktop {
namespace {

namespace fs = std::filesystem;
using Action = ShareOverlay::Action;

// Gives an empty string when the file cannot be opened, so an opener that never ran shows up as a
// mismatch in the comparison.
std::string readText(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stand-in for xdg-open that writes the arguments it got, one a line, to a file.
fs::path recordingOpener(const fs::path& dir, const fs::path& out) {
    const fs::path script = dir / "fake-open";
    // The count of arguments comes first, then each on a line of its own, so one path gives `1`
    // and the path, even with spaces in it. Each run overwrites the file. `out` stands in single
    // quotes in the script and so must not contain one. The stream is a temporary, closed at the
    // end of the statement, before anyone runs the script.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string()
                          << "'\n";
    // Without the execute permission the script could not be started as a program.
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// Waits for the openers to finish, reaping them.
void settle(Opener& opener) {
    // Gives up after 500 rounds of 10 ms, about five seconds, so an opener that hangs makes the
    // checks fail instead of blocking the run.
    for (int i = 0; i < 500 && opener.running() > 0; ++i) {
        opener.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

fs::path writePicture(const fs::path& file, int w, int h) {
    Texture t(w, h);
    // The cast keeps the low byte, so the values count from 0 to 255 and start over; 40 by 20
    // pixels take 3200 bytes.
    for (std::size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = static_cast<std::uint8_t>(i);
    const auto bytes = encodePng(t);
    // Binary mode keeps the PNG's bytes as they are. The stream closes with the statement, so the
    // file is complete when its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

TEST(OpenerTest, HandsThePathOverAsOneArgumentWithoutAShell) {
    test::TempFolder tmp;
    const fs::path out = tmp / "args";
    Opener opener(recordingOpener(tmp.path(), out).string());
    std::vector<std::string> failures;
    opener.onFailure = [&](const fs::path& p, const std::string& why) {
        failures.push_back(p.string() + ": " + why);
    };
    // A shell would split the name with the space, run `touch` for three others and stumble over
    // the unmatched quotes. Passed as a plain argument, each arrives letter for letter.
    const char* names[] = {"plain.png", "with space.png", "$(touch pwned).png", "a;touch pwned",
                           "`touch pwned`", "quote'\"mark.png"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path file = tmp / name;
        ASSERT_TRUE(opener.open(file));
        // The script runs in a process of its own, so its output may be read only after it has
        // ended.
        settle(opener);
        EXPECT_EQ(readText(out), "1\n" + file.string() + "\n");
    }
    // A `touch` that did run would leave its file in the working directory, so both that and the
    // temporary folder are looked at.
    EXPECT_FALSE(fs::exists(tmp / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_TRUE(failures.empty());
}

TEST(OpenerTest, SaysWhenTheOpenerIsMissingOrFails) {
    test::TempFolder tmp;
    struct Case {
        const char* what;
        std::string program;
        bool starts;
        const char* reason;
    };
    const Case cases[] = {
        {"no such program", (tmp / "no-such-opener").string(), false, "is not installed"},
        {"an opener that exits with an error", "false", true, "exited with status 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Opener opener(c.program);
        std::vector<std::string> failures;
        opener.onFailure = [&](const fs::path&, const std::string& why) { failures.push_back(why); };
        EXPECT_EQ(opener.open(tmp / "x.png"), c.starts);
        settle(opener);
        // Either way the failure is told once: not swallowed because `open` already returned
        // false, and not repeated by later polls.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(c.reason), std::string::npos) << failures[0];
    }
}

// The order of the members is the order they are built in: the folder comes before the script and
// the picture written into it, and the lists come before the sheet whose callbacks fill them.
struct ShareOverlayTest : ::testing::Test {
    test::TempFolder tmp;
    headless::CaptureLog log;
    PngImages images;
    fs::path args = tmp / "args";
    Opener opener{recordingOpener(tmp.path(), args).string()};
    std::vector<std::string> said;
    std::vector<std::string> copied;
    // Read each time something is copied, so a test can change it after the sheet has been built.
    bool clipboardWorks = true;
    ShareOverlay sheet{images, log, opener, [this](const std::string& t) { said.push_back(t); },
                       [this](const std::string& t) {
                           copied.push_back(t);
                           return clipboardWorks;
                       }};
    fs::path picture = writePicture(tmp / "tempPhoto.png", 40, 20);

    void click(Action a) {
        // An action's number is also the index of its button. The layout is asked for at each
        // click, because the picture on show can change where things lie.
        const Box b = sheet.currentLayout().buttons[static_cast<std::size_t>(a)];
        sheet.pointerDown(b.x + b.w / 2, b.y + b.h / 2);
        sheet.pointerUp(b.x + b.w / 2, b.y + b.h / 2);
    }
    std::string opened() {
        settle(opener);
        return readText(args);
    }
};

TEST(ShareOverlayLayoutTest, EveryPartLiesInsideThePanelAndNoneOverlap) {
    // The sizes are those of the picture: none at all, upright, lying, and a sliver one pixel
    // wide. Even the sliver must be given an area with some width, as `inside` refuses empty
    // boxes.
    for (const auto& [w, h] : {std::pair{0, 0}, {720, 1280}, {1280, 720}, {1, 4000}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const auto l = ShareOverlay::layout(w, h);
        const auto inside = [&](const Box& b) {
            return b.x >= l.panel.x && b.y >= l.panel.y && b.x + b.w <= l.panel.x + l.panel.w &&
                   b.y + b.h <= l.panel.y + l.panel.h && b.w > 0 && b.h > 0;
        };
        EXPECT_TRUE(inside(l.picture));
        EXPECT_TRUE(inside(l.text));
        EXPECT_LE(l.picture.y + l.picture.h, l.text.y);
        for (const Box& b : l.buttons) {
            EXPECT_TRUE(inside(b));
            // Picture, text and buttons follow one another downwards, so comparing each top edge
            // with the bottom edge above it rules out overlap between the three bands.
            EXPECT_GE(b.y, l.text.y + l.text.h);
        }
        EXPECT_LE(l.panel.y + l.panel.h, kScreenHeight);
    }
}

TEST_F(ShareOverlayTest, ShowsThePictureAndDoesWhatEachButtonSays) {
    sheet.share({picture, "Subject", "Text", "https://example.com/x"});
    ASSERT_TRUE(sheet.isOpen());
    ASSERT_TRUE(sheet.picture());
    EXPECT_EQ(sheet.picture()->width, 40);
    // The picture keeps its aspect inside its area.
    const Box p = sheet.currentLayout().picture;
    // The file is 40 by 20, so its box must be twice as wide as it is high. The tolerance allows
    // for rounding in the floating-point sizes.
    EXPECT_NEAR(p.w / p.h, 2.0, 1e-3);

    click(Action::OpenPicture);
    EXPECT_EQ(opened(), "1\n" + picture.string() + "\n");
    click(Action::OpenFolder);
    // The folder is the one holding the picture, again handed over as a single argument.
    EXPECT_EQ(opened(), "1\n" + tmp.path().string() + "\n");
    click(Action::CopyText);
    ASSERT_EQ(copied.size(), 1u);
    // Subject, text and link are joined by line breaks, and the picture's path comes last.
    EXPECT_EQ(copied[0], "Subject\nText\nhttps://example.com/x\n" + picture.string());
    EXPECT_EQ(said, std::vector<std::string>{"Copied to the clipboard"});
    // Three buttons have been used and the sheet is still there; of the four, only the closing one
    // takes it away.
    EXPECT_TRUE(sheet.isOpen());
    click(Action::Close);
    EXPECT_FALSE(sheet.isOpen());
}

TEST_F(ShareOverlayTest, APressActsOnlyWhenReleasedOverTheSameButton) {
    sheet.share({picture, "S", "T", "L"});
    const auto l = sheet.currentLayout();
    const Box copy = l.buttons[static_cast<std::size_t>(Action::CopyText)];
    const Box close = l.buttons[static_cast<std::size_t>(Action::Close)];
    sheet.pointerDown(copy.x + 5, copy.y + 5);
    EXPECT_EQ(sheet.held(), Action::CopyText);
    sheet.pointerMove(close.x + 5, close.y + 5);
    // Sliding onto another button does not hand the press over to it: nothing is held, so the
    // release neither copies nor closes.
    EXPECT_EQ(sheet.held(), std::nullopt);
    sheet.pointerUp(close.x + 5, close.y + 5);
    EXPECT_TRUE(copied.empty());
    EXPECT_TRUE(sheet.isOpen());
    // Beside the panel: the sheet goes away, as a tap beside a phone's sheet does.
    sheet.pointerDown(l.panel.x + 10, l.panel.y - 20);
    sheet.pointerUp(l.panel.x + 10, l.panel.y - 20);
    EXPECT_FALSE(sheet.isOpen());
}

TEST_F(ShareOverlayTest, ClipboardOrPictureFailuresAreSaidAndTheSheetStaysUsable) {
    clipboardWorks = false;
    // The picture cannot be read, yet the sheet opens without one, since copying and closing do
    // not depend on it.
    sheet.share({tmp / "missing.png", "S", "T", "L"});
    ASSERT_TRUE(sheet.isOpen());
    EXPECT_FALSE(sheet.picture());
    click(Action::CopyText);
    // The sheet goes by what the clipboard callback returns, so the message must not claim a copy
    // that failed.
    EXPECT_EQ(said, std::vector<std::string>{"Could not copy to the clipboard"});
    click(Action::Close);
    EXPECT_FALSE(sheet.isOpen());
}

// The sheet in the running desktop program: the app is out of focus and out of reach while it is
// open, whatever the window's own focus does meanwhile.
struct FocusRecorder final : engine::Controller {
    // Keeps each change in order instead of the latest state, so an extra loss and return of focus
    // could not go unnoticed.
    std::vector<bool> changes;
    int clicks = 0;
    void describe(engine::Description& d) override { d.handler("Click", [this] { ++clicks; }); }
    void onApplicationFocus(bool focus) override { changes.push_back(focus); }
};

TEST(ShareSheetFrontEndTest, TheAppIsOutOfFocusAndOutOfReachWhileTheSheetIsOpen) {
    test::TempFolder tmp;
    headless::Harness h;
    FocusRecorder* recorder = nullptr;
    // The engine owns the controller, so the factory keeps a plain pointer for the test to look
    // through. It is valid only while the harness holds the loaded scene.
    engine::ControllerRegistry registry{{"Rec", [&recorder] {
                                             auto c = std::make_unique<FocusRecorder>();
                                             recorder = c.get();
                                             return c;
                                         }}};
    // The button covers the whole screen, so a click that got past the sheet would be counted
    // wherever it landed.
    auto& engine = h.load(R"({"root": {"kind": "view", "name": "App", "rect": [0, 0, 720, 1280],
        "children": [{"kind": "button", "name": "Go", "rect": [0, 0, 720, 1280],
                      "onClick": "Rec.Click"}]},
        "controllers": [{"class": "Rec", "on": ""}]})",
                          registry);
    ASSERT_NE(recorder, nullptr);
    SdlVideo video;
    DesktopWindow window(video);
    ToastOverlay toasts;
    DesktopClock clock;
    Opener opener("true");
    ShareOverlay sheet(h.images, h.log, opener, [](const std::string&) {},
                       [](const std::string&) { return true; });
    DesktopFrontEnd front(window, engine, toasts, clock);
    // The front end is given plain pointers. Both objects are declared before it and so outlive
    // it.
    front.setShareSheet(&sheet, &opener);
    const auto frame = [&] { front.run({1, {}}); };
    // SDL copies the event into its queue, so the address of the local parameter is enough.
    // Nothing reacts to it until the next `frame`.
    const auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    const auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    };
    const auto clickAt = [&](int x, int y) {
        // The window shows the screen at its own size; ask where the screen point lies.
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
    };
    int w = 0;
    int wh = 0;
    // Mouse events are in window pixels while the layout is in screen units, so the output size is
    // needed to convert between them below.
    SDL_GetRendererOutputSize(window.renderer(), &w, &wh);

    frame();
    // An ordinary first frame reports no change, so everything recorded later comes from the sheet
    // or the window.
    EXPECT_TRUE(recorder->changes.empty());
    sheet.share({writePicture(tmp / "p.png", 8, 8), "S", "T", "L"});
    frame();
    // Opening the sheet takes the focus at the next frame, and the app is told once.
    EXPECT_EQ(recorder->changes, std::vector<bool>{false});
    EXPECT_FALSE(engine.hasFocus());

    // The window losing and regaining focus does not give the app its focus back.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // A click on the panel's text lands on the sheet, not on the button behind it.
    const Box text = sheet.currentLayout().text;
    clickAt(static_cast<int>((text.x + 10) * static_cast<float>(w) / kScreenWidth),
            static_cast<int>((text.y + 10) * static_cast<float>(wh) / kScreenHeight));
    frame();
    EXPECT_FALSE(engine.hasFocus());
    EXPECT_EQ(recorder->clicks, 0);

    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    push(esc);
    frame();
    EXPECT_FALSE(sheet.isOpen());
    // The window last reported gaining focus, so once the sheet is gone the app may have it back.
    EXPECT_TRUE(engine.hasFocus());
    // Two changes in all: the window's own loss and return behind the sheet were never passed on
    // to the app.
    EXPECT_EQ(recorder->changes, (std::vector<bool>{false, true}));

    // Closed, the sheet leaves focus to the window.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_FALSE(engine.hasFocus());
}

}  // namespace
}  // namespace pm::platform::desktop
