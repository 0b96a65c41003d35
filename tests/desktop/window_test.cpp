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

}  // namespace
}  // namespace pm::platform::desktop
