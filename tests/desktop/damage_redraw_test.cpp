/*
 * Compares two ways of reaching the same frame. One target draws the scene before a change and
 * then only the damage between the two draw lists; the other draws the changed scene in full.
 * Their pixels must match exactly at three window widths, which catches damage areas that are too
 * small or rounded badly when scaled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/damage.hpp"
#include "engine/painter.hpp"
#include "platform/sdl_render/sdl_fonts.hpp"
#include "platform/sdl_render/sdl_handles.hpp"
#include "platform/sdl_render/sdl_rasterizer.hpp"
#include "tests/engine/harness.hpp"

namespace pm::platform::sdl_render {
namespace {

// The starting state leaves room for each change: End is disabled so it can be enabled, Bar is
// filled to 0.3 so it can grow, and Cancel is visible so it can be hidden. The bordered and
// rounded styles bring edges that a tight damage area could miss.
const char* kScene = R"({
  "styles": { "view": { "background": "#0e141b" },
              "button": { "background": "#ff6b3d", "cornerRadius": 22 },
              "button:disabled": { "background": "#2f3a48" },
              "secondary": { "background": "#222d3a", "border": "#3a4a5e", "borderWidth": 2 } },
  "root": { "kind": "view", "name": "App", "rect": [0, 0, 720, 1280], "children": [
    { "kind": "label", "name": "Clock", "rect": [0, 200, 720, 80], "text": "00:01.000" },
    { "kind": "button", "name": "End", "rect": [60, 930, 600, 140], "interactable": false,
      "children": [ { "kind": "label", "name": "L", "rect": [0, 0, 600, 140], "text": "End" } ] },
    { "kind": "button", "name": "Cancel", "rect": [60, 1085, 600, 80], "style": "secondary" },
    { "kind": "image", "name": "Bar", "rect": [100, 500, 300, 40], "fill": 0.3,
      "fillMethod": "horizontal", "style": "button" } ] }
})";

// A window's target at a size that is no whole multiple of the reference screen.
struct Target {
    int w, h;
    // The order of these members matters: each is built from the one before, the renderer from the
    // surface and the rasterizer from the renderer.
    SurfacePtr surface;
    RendererPtr sdl;
    std::unique_ptr<SdlRasterizer> rasterizer;
    Target(int width, int height, const SdlFonts& fonts)
        : w(width),
          h(height),
          surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(SDL_CreateSoftwareRenderer(surface.get())),
          rasterizer(std::make_unique<SdlRasterizer>(sdl.get(), fonts)) {}
    // The rasterizer was handed a raw renderer pointer, so it goes while the renderer still
    // exists.
    ~Target() { rasterizer.reset(); }
    [[nodiscard]] std::vector<std::uint8_t> pixels() const {
        // Four bytes a pixel, in rows of w * 4 bytes without padding. The factors are widened
        // before they are multiplied.
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                      4);
        // The null rectangle reads the whole target, so stray drawing outside the damage shows up
        // as well.
        SDL_RenderReadPixels(sdl.get(), nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
        return out;
    }
};

// Drawing only where the list changed leaves the target as drawing all of it would, at any size.
TEST(DamageRedraw, LeavesWhatAWholeRedrawWould) {
    struct Case {
        const char* what;
        std::function<void(engine::Scene&)> change;
    };
    const Case cases[] = {
        {"a control enabled", [](engine::Scene& s) { s.find("End")->setInteractable(true); }},
        {"a text changed",
         [](engine::Scene& s) {
             dynamic_cast<engine::Label*>(s.find("Clock"))->setText("00:02.5");
         }},
        {"a fill grown",
         [](engine::Scene& s) {
             dynamic_cast<engine::Image*>(s.find("Bar"))->setFillAmount(0.8f);
         }},
        {"a control hidden", [](engine::Scene& s) { s.find("Cancel")->setShown(false); }},
    };
    SdlFonts fonts;
    // 720 is the reference width, with scale 1; 1080 gives 1.5. 529 gives about 0.735 and a height
    // of 529 * 16 / 9 = 940, cut from 940.4, so edges fall between pixels.
    for (const int width : {529, 720, 1080}) {
        const int height = width * 16 / 9;
        const float k = static_cast<float>(width) / 720;
        for (const auto& c : cases) {
            // A fresh scene for each case and width keeps one change from carrying over into the
            // next.
            engine::test::Harness harness;
            engine::Scene& scene = harness.load(kScene, {}).scene();
            engine::Painter painter(fonts);
            Target damaged(width, height, fonts);
            Target whole(width, height, fonts);
            const engine::DrawList before = painter.paint(scene, {});
            // The old frame has to be on this target first, because the partial draw relies on it
            // for everything outside the damage.
            damaged.rasterizer->drawAll(before, k);
            c.change(scene);
            const engine::DrawList after = painter.paint(scene, {});
            const auto damage = engine::damageBetween(before, after, fonts);
            // An empty result would mean that the change went unnoticed, leaving nothing to test
            // in the partial draw.
            ASSERT_FALSE(damage.empty()) << c.what;
            damaged.rasterizer->draw(after, k, damage);
            whole.rasterizer->drawAll(after, k);
            // The comparison has no tolerance: at 1080 x 1920 all 8,294,400 bytes must agree.
            EXPECT_TRUE(damaged.pixels() == whole.pixels()) << c.what << " at " << width;
        }
    }
}

}  // namespace
}  // namespace pm::platform::sdl_render
