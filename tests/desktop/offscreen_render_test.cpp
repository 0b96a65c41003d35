/*
 * Loads a small JSON scene, renders it off screen into a texture and compares single pixels with
 * flat colours. The fixture loads the scene and hands out the two-tone pictures before each test
 * body, so a test only renders and samples. The root is as large as the shot, 720 by 1280, which
 * lets scene coordinates serve directly as pixel coordinates.
 */
#include <gtest/gtest.h>

#include "desktop_fixture.hpp"

namespace pm::platform::desktop {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Pixels lie row by row, four bytes each, so (50, 20) in a 720-wide shot starts at (20 * 720 + 50)
// * 4 = 57800. Alpha is dropped and nothing checks bounds: x and y must lie inside the texture.
Rgb at(const Texture& t, int x, int y) {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                    static_cast<std::size_t>(x)) *
                   4;
    return {t.rgba[i], t.rgba[i + 1], t.rgba[i + 2]};
}

// A picture whose top half is red and bottom half green.
engine::PicturePtr twoTone() {
    auto tex = std::make_shared<Texture>(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const auto i = static_cast<std::size_t>(y * 20 + x) * 4;
            tex->rgba[i] = y < 10 ? 255 : 0;
            tex->rgba[i + 1] = y < 10 ? 0 : 255;
            // Blue is never written here; the colour checks rely on it starting at zero.
            tex->rgba[i + 3] = 255;
        }
    return engine::Picture::fromTexture(tex, "two-tone");
}

const char* kScene = R"({
  "styles": { "view": {}, "black": { "background": "#000000" },
              "green": { "background": "#00ff00" }, "button:disabled": { "background": "#0000ff" },
              "white": { "background": "#ffffff" }, "magenta": { "background": "#ff00ff" },
              "toast": { "background": "#ffff00" } },
  "root": { "kind": "view", "name": "App", "rect": [0, 0, 720, 1280], "style": "black", "children": [
    { "kind": "image", "name": "Drain", "rect": [0, 0, 100, 100], "fill": 0.5 },
    { "kind": "image", "name": "Across", "rect": [200, 0, 100, 100], "fill": 0.25,
      "fillMethod": "horizontal" },
    { "kind": "image", "name": "Turned", "rect": [400, 0, 100, 100], "rotation": 90 },
    { "kind": "button", "name": "On", "rect": [0, 200, 200, 100], "style": "green" },
    { "kind": "button", "name": "Off", "rect": [300, 200, 200, 100], "interactable": false },
    { "kind": "view", "name": "Hidden", "rect": [0, 400, 100, 100], "style": "white",
      "shown": false },
    { "kind": "label", "name": "Text", "rect": [300, 400, 300, 100], "text": "Hello" },
    { "kind": "scroll", "name": "L", "rect": [0, 600, 200, 100], "children": [
      { "kind": "view", "name": "Content", "rect": [0, 0, 200, 300], "children": [
        { "kind": "view", "name": "Far", "rect": [0, 150, 200, 50], "style": "magenta" } ] } ] } ] }
})";

struct OffscreenRenderTest : ::testing::Test, platform::desktop::test::DesktopFixture {
    void SetUp() override {
        load(kScene);
        // The images exist only once the scene is loaded, so load() has to come first.
        for (const char* name : {"Drain", "Across", "Turned"})
            widget<engine::Image>(name).picture = twoTone();
    }
};

TEST_F(OffscreenRenderTest, DrawsEachKindWhereItBelongs) {
    const Texture shot = render();
    ASSERT_EQ(shot.width, 720);
    ASSERT_EQ(shot.height, 1280);
    const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // Vertical fill drains from the top: the bottom half stays.
    EXPECT_EQ(at(shot, 50, 20), black);
    // Half of a 100-pixel image stays, rows 50 to 99, and row 80 falls in the picture's green
    // part.
    EXPECT_EQ(at(shot, 50, 80), green);
    // Horizontal fill drains from the right: the left quarter stays.
    EXPECT_EQ(at(shot, 210, 20), red);
    // A fill of 0.25 keeps columns 200 to 224, so column 260 shows the root's black.
    EXPECT_EQ(at(shot, 260, 20), black);
    // Turned a quarter counter-clockwise: the top half ends on the left.
    EXPECT_EQ(at(shot, 420, 50), red);
    EXPECT_EQ(at(shot, 480, 50), green);
    EXPECT_EQ(at(shot, 100, 250), green);
    EXPECT_EQ(at(shot, 400, 250), blue);  // the disabled look
    EXPECT_EQ(at(shot, 50, 450), black);  // hidden
    // Counts pixels in the label's rectangle that are not pure black. The bound of 200 out of
    // 30000 asks for visible text without fixing glyph shapes.
    int inked = 0;
    for (int y = 400; y < 500; ++y)
        for (int x = 300; x < 600; ++x) inked += at(shot, x, y) == black ? 0 : 1;
    EXPECT_GT(inked, 200);
    // Content outside the list's viewport is clipped, and shows when scrolled to.
    EXPECT_EQ(at(shot, 100, 775), black);
    // "Far" starts at rows 750 to 799, below the viewport's end at 700. Scrolling by 120 moves it
    // to 630 to 679, around row 655.
    widget<engine::ScrollRect>("L").scrollTo(120);
    const Texture scrolled = render();
    EXPECT_EQ(at(scrolled, 100, 655), (Rgb{255, 0, 255}));
    EXPECT_EQ(at(scrolled, 100, 705), black);
}

// Toasts stand in the strip under every view's lowest control, clear of titles and controls.
TEST_F(OffscreenRenderTest, ToastsAreDrawnNearTheBottom) {
    const Texture shot = render({"Saved!"});
    // Scans the middle column over rows y0 up to but not including y1.
    const auto yellowIn = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            if (at(shot, 360, y) == (Rgb{255, 255, 0})) return true;
        return false;
    };
    EXPECT_FALSE(yellowIn(0, 1176));
    EXPECT_TRUE(yellowIn(1176, 1280));
    EXPECT_EQ(at(shot, 360, 600), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace pm::platform::desktop
