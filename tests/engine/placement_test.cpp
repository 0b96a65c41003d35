// Where widgets land on the screen: the one set of rules drawing, hit-testing and app code share.
#include "engine/placement.hpp"

#include <gtest/gtest.h>

#include "tests/engine/harness.hpp"

namespace pm::engine {
namespace {

const char* kScene = R"({
  "root": { "kind": "view", "name": "App", "rect": [0, 0, 720, 1280], "children": [
    { "kind": "view", "name": "Big", "rect": [100, 100, 200, 100], "scale": 2, "children": [
      { "kind": "button", "name": "B", "rect": [10, 10, 50, 20] } ] },
    { "kind": "scroll", "name": "L", "rect": [0, 600, 400, 200], "children": [
      { "kind": "view", "name": "Content", "rect": [0, 0, 400, 1000], "children": [
        { "kind": "button", "name": "Row", "rect": [0, 300, 400, 100] } ] } ] },
    { "kind": "button", "name": "Turned", "rect": [500, 100, 200, 40], "rotation": 90 } ] }
})";

TEST(PlacementTest, ScreenRectanglesFollowScaleAndScrolling) {
    test::Harness h;
    h.load(kScene, {});
    Scene& scene = h.engine->scene();
    struct Case {
        const char* path;
        float scroll;
        Rect rect;
    };
    for (const Case& c : {
             // Scaled about its centre (200, 150): 400 x 200 from (0, 50); the child's offset and
             // size scale with it.
             Case{"Big", 0, {0, 50, 400, 200}},
             Case{"Big/B", 0, {20, 70, 100, 40}},
             Case{"L/Content/Row", 0, {0, 900, 400, 100}},
             Case{"L/Content/Row", 250, {0, 650, 400, 100}},
         }) {
        dynamic_cast<ScrollRect&>(*scene.find("L")).scrollTo(c.scroll);
        const Rect r = screenRectOf(*scene.find(c.path));
        EXPECT_FLOAT_EQ(r.x, c.rect.x) << c.path;
        EXPECT_FLOAT_EQ(r.y, c.rect.y) << c.path;
        EXPECT_FLOAT_EQ(r.w, c.rect.w) << c.path;
        EXPECT_FLOAT_EQ(r.h, c.rect.h) << c.path;
    }
    // The row scrolled to 250 is inside the list's clip; unscrolled it was below it.
    EXPECT_TRUE(placementOf(*scene.find("L/Content/Row")).clip.contains(200, 700));
    dynamic_cast<ScrollRect&>(*scene.find("L")).scrollTo(0);
    EXPECT_FALSE(placementOf(*scene.find("L/Content/Row")).clip.contains(200, 950));
}

TEST(PlacementTest, ATurnedWidgetIsHitWhereItIsDrawn) {
    test::Harness h;
    h.load(kScene, {});
    // 200 x 40 about (600, 120), turned a quarter: it now stands 40 wide and 200 tall.
    const Box box = placementOf(*h.engine->scene().find("Turned")).box;
    EXPECT_TRUE(box.contains(600, 30));
    EXPECT_TRUE(box.contains(615, 210));
    EXPECT_FALSE(box.contains(520, 120));  // inside the unturned rectangle only
    EXPECT_EQ(h.engine->interaction().hitTest(600, 30), h.engine->scene().find("Turned"));
    EXPECT_EQ(h.engine->interaction().hitTest(520, 120), nullptr);
}

}  // namespace
}  // namespace pm::engine
