// Closing the window: the front end quits at once when nothing would be lost, and otherwise hands
// the question to the app's view and keeps running frames until that view asks to quit.
#include <gtest/gtest.h>

#include "platform/desktop/desktop_front_end.hpp"
#include "platform/desktop/desktop_screen.hpp"
#include "tests/engine/harness.hpp"

namespace pm::platform::desktop {
namespace {

struct Asker final : engine::Controller {
    std::vector<std::string> asked;
    int frames = 0;
    void describe(engine::Description& d) override {
        d.handlerWithText("Ask", [this](const std::string& q) { asked.push_back(q); });
    }
    void update() override { ++frames; }
};

TEST(CloseQuestionFrontEndTest, AsksInTheAppAndQuitsOnlyWhenTheAppSays) {
    headless::Harness h;
    Asker* asker = nullptr;
    engine::ControllerRegistry registry{{"QuitQuestion", [&asker] {
                                             auto c = std::make_unique<Asker>();
                                             asker = c.get();
                                             return c;
                                         }}};
    auto& engine = h.load(R"({"root": {"kind": "view", "name": "App", "rect": [0, 0, 720, 1280],
        "children": [{"kind": "view", "name": "Session", "rect": [0, 0, 720, 1280],
                      "closeQuestion": "Lose it?"}]},
        "controllers": [{"class": "QuitQuestion", "on": ""}]})",
                          registry);
    ASSERT_NE(asker, nullptr);
    SdlVideo video;
    DesktopWindow window(video);
    DesktopScreen screen;
    engine::ToastQueue toasts;
    DesktopClock clock;
    auto front = std::make_unique<DesktopFrontEnd>(window, engine, toasts, clock);
    const auto framesOf = [&](std::uint64_t n) {
        asker->frames = 0;
        front->run({n, {}});
        return asker->frames;
    };
    const auto closeWindow = [] {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    };

    // Something would be lost: the app asks and runs on.
    closeWindow();
    EXPECT_EQ(framesOf(5), 5);
    EXPECT_EQ(asker->asked, std::vector<std::string>{"Lose it?"});
    // The app's "quit" ends the loop after that frame, with no second question.
    screen.quit();
    EXPECT_EQ(framesOf(5), 1);
    EXPECT_EQ(asker->asked.size(), 1u);
    // Nothing to lose: closing quits at once (a program that runs again).
    front = std::make_unique<DesktopFrontEnd>(window, engine, toasts, clock);
    engine.scene().find("Session")->setShown(false);
    closeWindow();
    EXPECT_EQ(framesOf(5), 1);
    EXPECT_EQ(asker->asked.size(), 1u);
}

}  // namespace
}  // namespace pm::platform::desktop
