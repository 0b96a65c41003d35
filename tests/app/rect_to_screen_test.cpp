// Where the comparison frame lies on the screen: the size a capture takes is the frame's size
// times every scale above and on it, centred on the frame's place.
#include <gtest/gtest.h>

#include "app/history/stats_manager.hpp"

namespace pm::app {
namespace {

// Each case builds a two-level tree, a root view with one frame in it, and compares the resulting
// screen rectangle with numbers worked out by hand.
TEST(RectToScreenSpace, ScalesWithTheTreeAndCentresOnTheRectangle) {
    struct Case {
        const char* what;
        engine::Rect parent;
        float parentScale;
        engine::Rect frame;
        float frameScale;
        platform::ScreenRect expected;
    };
    // A frame's own scale works about its centre: 720 x 470 at 0.5 becomes 360 x 235, moved in by
    // (720 - 360) / 2 = 180 and (470 - 235) / 2 = 117.5. The parent's scale also multiplies the
    // frame's place, so (100, 40) at 0.5 lands on (50, 20).
    const Case cases[] = {
        {"the frame in the top-left corner", {0, 0, 720, 1280}, 1, {0, 0, 720, 470}, 1,
         {0, 0, 720, 470}},
        {"a fractional size is kept (the capture drops it)", {0, 0, 720, 1280}, 1,
         {0, 0, 700.75f, 470.5f}, 1, {0, 0, 700.75f, 470.5f}},
        {"its own scale shrinks it about its centre", {0, 0, 720, 1280}, 1, {0, 0, 720, 470}, 0.5f,
         {180, 117.5f, 360, 235}},
        {"a scaled screen scales it and its place", {0, 0, 720, 1280}, 0.5f, {100, 40, 720, 470},
         1, {50, 20, 360, 235}},
        {"an offset frame", {0, 0, 720, 1280}, 1, {100, 50, 200, 100}, 1, {100, 50, 200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::View root("App");
        root.rect = c.parent;
        root.scale = c.parentScale;
        auto& frame = root.addChild(std::make_unique<engine::View>("BeforeAfterFrame"));
        frame.rect = c.frame;
        frame.scale = c.frameScale;
        // A freshly made manager is enough, as the result is expected to depend on the view tree
        // alone.
        const StatsManager stats;
        const platform::ScreenRect r = stats.RectToScreenSpace(frame);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
}  // namespace pm::app
