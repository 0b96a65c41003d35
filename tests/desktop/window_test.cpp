#include "platform/desktop/desktop_window.hpp"

#include <gtest/gtest.h>

namespace pm::platform::desktop {
namespace {

// Shrunk below this the portrait screen's text and buttons are too small to read or hit.
TEST(DesktopWindow, CannotBeShrunkBelowAUsablePortraitSize) {
    SdlVideo video;
    DesktopWindow window(video);
    int w = 0;
    int h = 0;
    SDL_GetWindowMinimumSize(window.window(), &w, &h);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    SDL_SetWindowSize(window.window(), 60, 60);
    SDL_GetWindowSize(window.window(), &w, &h);
    EXPECT_GE(w, 270);
    EXPECT_GE(h, 480);
}

TEST(DesktopWindow, FillsAPortraitScreenAndKeepsNineBySixteenOnALandscapeOne) {
    struct Case {
        SDL_Rect usable;
        WindowPlacement expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {537, 956, false}},  // a desktop, less its panel
        {{0, 0, 1024, 300}, {180, 320, false}},   // a short one: never below 320 high
        {{0, 0, 150, 100}, {149, 266, false}},    // narrower than 9:16 of that height
        {{0, 0, 720, 1372}, {720, 1372, true}},   // a phone, less its bars
        {{0, 0, 360, 720}, {360, 720, true}},
    };
    for (const auto& c : cases) {
        const WindowPlacement p = initialPlacement(&c.usable);
        EXPECT_EQ(p.width, c.expected.width) << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(p.height, c.expected.height) << c.usable.w << "x" << c.usable.h;
        EXPECT_EQ(p.maximized, c.expected.maximized) << c.usable.w << "x" << c.usable.h;
    }
    EXPECT_EQ(initialPlacement(nullptr).height, 640);
}

}  // namespace
}  // namespace pm::platform::desktop
