// The app's share sheet in the app's scene: a tap beside its panel closes it, one on the panel
// does not; and what "Copy text" puts together from the parts a request has.
#include "app/over_app/share_panel.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_controllers.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/manual_loop.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"

namespace pm::app {
namespace {

namespace fs = std::filesystem;

TEST(SharePanelTest, ATapBesideThePanelClosesTheSheetAndOneOnItDoesNot) {
    platform::headless::HeadlessDevice device;
    platform::IcuCulture culture{"en-US"};
    platform::headless::MemoryPreferences prefs;
    platform::UiQueue queue;
    platform::headless::ScriptedAdvertising ads{queue};
    // Makes the headless share service bring up the app's own sheet, which the loop over the cases
    // depends on.
    device.share.showsView = true;
    const platform::Services s = device.services(culture, prefs, ads, queue,
                                                 {fs::temp_directory_path(), {}, PRESSMARK_ASSETS});
    auto loaded = engine::SceneLoader::loadFile(fs::path(PRESSMARK_ASSETS) / "scene.json",
                                                appControllers(), s);
    // Declared after the services it uses, so it is destroyed before them; the loop, built on the
    // engine, goes first of all.
    engine::Engine engine(s, std::move(loaded.scene), std::move(loaded.controllers));
    platform::headless::ManualLoop loop(engine, device.clock);
    engine.launch();
    loop.frame();
    const engine::Widget& sheet = *engine.scene().find("OverApp/ShareSheet");

    struct Case {
        const char* where;
        float x, y;
        bool closes;
    };
    for (const Case& c :
         {Case{"above the panel", 360, 60, true}, Case{"in the left margin", 12, 640, true},
          Case{"below the panel, over the banner", 360, 1270, true},
          Case{"on the panel's text", 300, 720, false},
          Case{"on the missing picture's note", 360, 440, false}}) {
        SCOPED_TRACE(c.where);
        // Shares anew for each case, since the one before may have closed the sheet. The file does
        // not exist, which is what puts the missing picture's note on the panel for the last case.
        device.share.share({"/nowhere/p.png", "S", "T", "L"});
        ASSERT_TRUE(sheet.shownInHierarchy());
        // Pressing and releasing at the same point makes a tap; the sheet is examined right after,
        // with no loop turn between.
        engine.interaction().pointerDown(c.x, c.y);
        engine.interaction().pointerUp(c.x, c.y);
        EXPECT_EQ(sheet.shownInHierarchy(), !c.closes);
    }
}

TEST(SharePanelTest, CopiedTextHoldsTheMessagePartsGivenThenThePath) {
    struct Case {
        platform::ShareRequest request;
        std::string copied;
    };
    // The requests give a relative path, but the copied text must hold the absolute one, which is
    // of use outside the app's working folder.
    const std::string path = fs::absolute("p.png").string();
    // A part that is not given takes its line break with it: without T the result is S, L and the
    // path on three lines, with no blank one. The path comes last in each case.
    for (const Case& c :
         {Case{{"p.png", "S", "T", "L"}, "S\nT\nL\n" + path},
          Case{{"p.png", "S", "", "L"}, "S\nL\n" + path},
          Case{{"p.png", "", "T", ""}, "T\n" + path}, Case{{"p.png", "", "", ""}, path}})
        EXPECT_EQ(SharePanel::clipboardText(c.request), c.copied);
}

}  // namespace
}  // namespace pm::app
