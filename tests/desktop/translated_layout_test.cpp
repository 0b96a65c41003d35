// Every view of the app's scene in each built-in language, painted with the font the app draws
// with: no run of text leaves the screen, and no two runs of text cross each other. Longer
// German and French words are meant to wrap or shrink inside their own box; one that runs into
// its neighbour's text, or past the screen's edge, shows here with both texts named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/app_controllers.hpp"
#include "app/texts/built_in_catalogs.hpp"
#include "core/message_catalog.hpp"
#include "engine/engine.hpp"
#include "engine/painter.hpp"
#include "engine/scene_loader.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/headless/headless_device.hpp"
#include "platform/headless/manual_loop.hpp"
#include "platform/headless/memory_preferences.hpp"
#include "platform/headless/scripted_ads.hpp"
#include "platform/sdl_render/sdl_fonts.hpp"

namespace pm::app {
namespace {

namespace fs = std::filesystem;

struct RunBox {
    std::string text;
    float x0, y0, x1, y1;
};

// The runs of text a view shows, each with the box the font gives it.
std::vector<RunBox> textRuns(const engine::DrawList& list, const engine::FontMetrics& fonts) {
    std::vector<RunBox> out;
    for (const auto& command : list.commands) {
        const auto* t = std::get_if<engine::DrawText>(&command);
        if (!t || t->text.find_first_not_of(' ') == std::string::npos) continue;
        out.push_back({t->text, t->x, t->y, t->x + fonts.width(t->text, t->size, t->bold),
                       t->y + fonts.lineHeight(t->size, t->bold)});
    }
    return out;
}

// Glyph boxes include the line's leading, so boxes of neighbouring lines touch; a crossing
// counts from a few pixels on.
constexpr float kSlack = 3;

bool cross(const RunBox& a, const RunBox& b) {
    return a.x0 + kSlack < b.x1 && b.x0 + kSlack < a.x1 && a.y0 + kSlack < b.y1 &&
           b.y0 + kSlack < a.y1;
}

TEST(TranslatedLayout, EveryViewsTextsStayOnScreenAndApart) {
    const platform::sdl_render::SdlFonts fonts;
    for (const char* lang : {"en", "de", "fr"}) {
        SCOPED_TRACE(lang);
        core::MessageCatalog texts;
        if (std::string(lang) != "en") texts = core::MessageCatalog::fromMo(*builtInCatalog(lang));
        platform::headless::HeadlessDevice device;
        platform::IcuCulture culture{std::string(lang) == "en"   ? "en-US"
                                     : std::string(lang) == "de" ? "de-DE"
                                                                 : "fr-FR"};
        platform::headless::MemoryPreferences prefs;
        platform::UiQueue queue;
        platform::headless::ScriptedAdvertising ads{queue};
        platform::Services s = device.services(culture, prefs, ads, queue,
                                               {fs::temp_directory_path(), {}, PRESSMARK_ASSETS});
        s.texts = &texts;
        auto loaded = engine::SceneLoader::loadFile(fs::path(PRESSMARK_ASSETS) / "scene.json",
                                                    appControllers(), s);
        engine::Engine engine(s, std::move(loaded.scene), std::move(loaded.controllers));
        platform::headless::ManualLoop loop(engine, device.clock);
        engine.launch();
        loop.frame();

        engine::Scene& scene = engine.scene();
        std::vector<engine::Widget*> views;
        for (const auto& v : scene.root().children()) views.push_back(v.get());
        for (engine::Widget* view : views) {
            SCOPED_TRACE(view->name());
            for (engine::Widget* other : views) other->setShown(other == view);
            engine::Painter painter(fonts);
            const auto runs = textRuns(painter.paint(scene, engine.interaction().state()), fonts);
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const RunBox& a = runs[i];
                EXPECT_TRUE(a.x0 >= -kSlack && a.x1 <= 720 + kSlack && a.y0 >= -kSlack &&
                            a.y1 <= 1280 + kSlack)
                    << "\"" << a.text << "\" leaves the screen: " << a.x0 << ".." << a.x1;
                for (std::size_t j = i + 1; j < runs.size(); ++j)
                    EXPECT_FALSE(cross(a, runs[j]))
                        << "\"" << a.text << "\" crosses \"" << runs[j].text << "\"";
            }
        }
    }
}

}  // namespace
}  // namespace pm::app
