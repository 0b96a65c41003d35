// Touch screens (a Linux phone, a touch laptop): SDL's finger events reach the engine as the
// mouse's do, each tap once.
#include <gtest/gtest.h>

#include "engine/controller.hpp"
#include "platform/desktop/desktop_front_end.hpp"
#include "tests/engine/harness.hpp"

namespace pm::platform::desktop {
namespace {

// Counts clicks per button; the handler names are what the scene's onClick entries "Taps.Top" and
// "Taps.Bottom" refer to.
struct Taps final : engine::Controller {
    int top = 0;
    int bottom = 0;
    void describe(engine::Description& d) override {
        d.handler("Top", [this] { ++top; });
        d.handler("Bottom", [this] { ++bottom; });
    }
};

// SDL gives finger positions as fractions of the window, not pixels, so (0.5, 0.25) is the centre
// of the upper half whatever the window's size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// What SDL itself sends for a touch besides the finger (the hint that does so is on by default).
SDL_Event mouseCopy(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // This id is how SDL marks a mouse event it made from a touch, and so how a receiver can tell
    // the copy from a real click.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(TouchInput, AFingerTapsLikeTheMouseOnceAndOnlyTheFirstFingerCounts) {
    headless::Harness h;
    Taps* taps = nullptr;
    engine::ControllerRegistry registry{{"Taps", [&taps] {
                                             auto c = std::make_unique<Taps>();
                                             // The engine takes ownership of the controller; this
                                             // bare pointer only lets the test read and reset the
                                             // counts while the harness lives.
                                             taps = c.get();
                                             return c;
                                         }}};
    auto& engine = h.load(R"({"root": {"kind": "view", "name": "App", "rect": [0, 0, 720, 1280],
        "children": [
          {"kind": "button", "name": "Top", "rect": [0, 0, 720, 640], "onClick": "Taps.Top"},
          {"kind": "button", "name": "Bottom", "rect": [0, 640, 720, 640],
           "onClick": "Taps.Bottom"}]},
        "controllers": [{"class": "Taps", "on": ""}]})",
                          registry);
    ASSERT_NE(taps, nullptr);
    SdlVideo video;
    DesktopWindow window(video);
    engine::ToastQueue toasts;
    DesktopClock clock;
    DesktopFrontEnd front(window, engine, toasts, clock);
    int w = 0;
    int wh = 0;
    // The window's real size is asked for because it need not be the scene's 720 x 1280, and mouse
    // events carry window pixels.
    SDL_GetWindowSize(window.window(), &w, &wh);
    // The same spot as finger position (0.5, 0.25), so an unfiltered mouse copy would press Top a
    // second time and show up in the count.
    const int topX = w / 2;
    const int topY = wh / 4;

    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        int top;
        int bottom;
    };
    const Case cases[] = {
        {"a tap on the top half",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), finger(SDL_FINGERUP, 1, 0.5f, 0.25f)},
         1,
         0},
        {"a tap on the bottom half, moving a little on the way",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.75f), finger(SDL_FINGERMOTION, 1, 0.51f, 0.76f),
          finger(SDL_FINGERUP, 1, 0.51f, 0.76f)},
         0,
         1},
        {"a tap with SDL's mouse copy of it: still one tap",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), mouseCopy(SDL_MOUSEBUTTONDOWN, topX, topY),
          finger(SDL_FINGERUP, 1, 0.5f, 0.25f), mouseCopy(SDL_MOUSEBUTTONUP, topX, topY)},
         1,
         0},
        {"a second finger while the first is down is not a second pointer",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 2, 0.5f, 0.75f),
          finger(SDL_FINGERUP, 2, 0.5f, 0.75f), finger(SDL_FINGERUP, 1, 0.5f, 0.25f)},
         1,
         0},
        {"a touch SDL made from the mouse is the mouse's click, counted once",
         {finger(SDL_FINGERDOWN, 1, 0.5f, 0.75f, SDL_MOUSE_TOUCHID),
          [&] {
              SDL_Event e = mouseCopy(SDL_MOUSEBUTTONDOWN, w / 2, wh * 3 / 4);
              // Overwrites the touch mark so the event passes for a real mouse. In this case the
              // finger is the derived one, marked by SDL_MOUSE_TOUCHID, and the click has to be
              // the one that counts.
              e.button.which = 0;
              return e;
          }(),
          finger(SDL_FINGERUP, 1, 0.5f, 0.75f, SDL_MOUSE_TOUCHID),
          [&] {
              SDL_Event e = mouseCopy(SDL_MOUSEBUTTONUP, w / 2, wh * 3 / 4);
              e.button.which = 0;
              return e;
          }()},
         0,
         1},
    };
    for (const auto& c : cases) {
        // All cases share one engine and one front end, so the counts start afresh, and each case
        // must lift every finger it puts down or the next one would begin with a finger still
        // held.
        taps->top = 0;
        taps->bottom = 0;
        // SDL_PushEvent wants a mutable pointer and copies the event into its queue, so a loop
        // copy is enough. The whole gesture is queued before the front end runs.
        for (SDL_Event e : c.events) SDL_PushEvent(&e);
        front.run({1, {}});
        EXPECT_EQ(taps->top, c.top) << c.what;
        EXPECT_EQ(taps->bottom, c.bottom) << c.what;
    }
}

}  // namespace
}  // namespace pm::platform::desktop
