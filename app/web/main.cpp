// Pressmark in a browser: builds the web services, loads the scene and starts the frame loop on
// the page's event loop. The page (shell.html) has loaded the data root from IndexedDB and the
// fonts before this runs; main() returns at once and the runtime lives on with the page.
#include <emscripten/emscripten.h>

#include <iostream>
#include <memory>

#include "app/app_controllers.hpp"
#include "app/daily_log/settings_recovery.hpp"
#include "app/texts/user_language.hpp"
#include "app/web/page_probe.hpp"
#include "core/language.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "engine/toast_queue.hpp"
#include "platform/common/house_ads.hpp"
#include "platform/common/json_preferences.hpp"
#include "platform/web/canvas_font_metrics.hpp"
#include "platform/web/intl_culture.hpp"
#include "platform/web/stb_images.hpp"
#include "platform/web/web_audio.hpp"
#include "platform/web/web_camera.hpp"
#include "platform/web/web_clock.hpp"
#include "platform/web/web_front_end.hpp"
#include "platform/web/web_java_bridge.hpp"
#include "platform/web/web_log.hpp"
#include "platform/web/web_notifications.hpp"
#include "platform/web/web_screen.hpp"
#include "platform/web/web_share.hpp"
#include "platform/web/web_storage.hpp"

namespace {

namespace fs = std::filesystem;
namespace web = pm::platform::web;

EM_JS(int, pm_page_flag, (const char* name),
      { return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0; });

// Without an app there is no canvas drawing: the page says it in its own text.
EM_JS(void, pm_page_failed, (const char* text),
      { document.getElementById("loading").textContent = UTF8ToString(text); });

// The whole app of one page: the services, the engine and the front end, alive as long as the page.
struct WebApp {
    web::WebLog log{web::WebStorage::root() / "pressmark.log"};
    web::WebClock clock;
    pm::engine::ToastQueue toasts;
    // The texts in the page's language: ?language= or the browser's first. Chosen first, so that
    // everything said from the start is said in it.
    pm::app::ChosenCatalog language =
        pm::app::chooseCatalog(pm::core::catalogCandidates(web::languageOfPage()));
    // A toast from a service, in the page's language; through the front end once it runs, so that
    // a page at rest draws it.
    void say(const std::string& english, const web::TextFields& fields = {}) {
        const std::string text =
            web::filledIn(language.name.empty() ? english : language.catalog.text(english), fields);
        if (frontEnd)
            frontEnd->toast(text, pm::engine::ToastQueue::kLongSeconds);
        else
            toasts.show(text, pm::engine::ToastQueue::kLongSeconds, clock.monotonic());
    }
    web::WebStorage storage{log, [this](const std::string& text, const web::TextFields& fields) {
                                say(text, fields);
                            }};
    web::CanvasFontMetrics fonts;
    std::unique_ptr<web::IntlCulture> culture;
    std::unique_ptr<pm::platform::JsonPreferences> prefs;
    pm::platform::UiQueue uiQueue;
    web::StbImages images;
    web::WebScreen screen{log};
    web::WebJavaBridge bridge{toasts, log, clock};
    web::WebAudio audio{log};
    web::WebCamera camera{log};
    web::WebNotifications notifications{clock, log};
    web::WebShare share{log, uiQueue, [this](const std::string& text, const web::TextFields& fields) {
                            say(text, fields);
                        }};
    // Pressmark's own feature cards, as on the desktop; ?noads turns them off.
    pm::platform::HouseAds ads{uiQueue, clock, log, pm_page_flag("noads") == 0};
    std::unique_ptr<pm::engine::Engine> engine;
    std::unique_ptr<web::WebFrontEnd> frontEnd;
};

std::unique_ptr<WebApp> app;

void start() {
    app = std::make_unique<WebApp>();
    WebApp& a = *app;
    a.log.log("pressmark " PRESSMARK_VERSION " in the browser");
    if (const std::string problem = web::WebStorage::loadProblem(); !problem.empty()) {
        a.log.log("storage: IndexedDB could not be read: " + problem);
        a.say(pm::core::translatable("Your saved data could not be read in this browser ({reason})."),
              {{"reason", problem}});
    }
    std::string cultureName = web::cultureOfPage();
    if (!web::isKnownCulture(cultureName)) {
        a.log.log("culture \"" + cultureName + "\" is not one this browser knows; en-US instead");
        a.say(pm::core::translatable("The culture \"{culture}\" is unknown here; using en-US"),
              {{"culture", cultureName}});
        cultureName = "en-US";
    }
    a.culture = std::make_unique<web::IntlCulture>(cultureName);
    a.prefs =
        std::make_unique<pm::platform::JsonPreferences>(web::WebStorage::root() / "prefs.json");

    pm::platform::Services services;
    services.clock = &a.clock;
    services.culture = a.culture.get();
    services.prefs = a.prefs.get();
    services.audio = &a.audio;
    services.images = &a.images;
    services.camera = &a.camera;
    services.screen = &a.screen;
    services.bridge = &a.bridge;
    services.notifications = &a.notifications;
    services.ads = &a.ads;
    services.share = &a.share;
    services.log = &a.log;
    services.uiQueue = &a.uiQueue;
    if (!a.language.problem.empty()) a.log.log("texts: " + a.language.problem);
    if (!a.language.name.empty()) services.texts = &a.language.catalog;
    services.paths = {web::WebStorage::root(), "/gallery", "/assets"};

    auto loaded = pm::engine::SceneLoader::loadFile("/assets/scene.json", pm::app::appControllers(),
                                                    services);
    a.engine = std::make_unique<pm::engine::Engine>(services, std::move(loaded.scene),
                                                    std::move(loaded.controllers));
    a.frontEnd = std::make_unique<web::WebFrontEnd>(*a.engine, a.clock, a.toasts, a.fonts);
    a.screen.setCapture([&a] { return a.frontEnd->capture(); });
    // A page cannot be woken once closed: the Reminders view says so each time it opens.
    a.frontEnd->setAfterFrame(
        [&a, reminders = a.engine->scene().find("Reminders"), wasShown = false]() mutable {
            const bool shown = reminders != nullptr && reminders->shownInHierarchy();
            if (shown && !wasShown)
                a.say(pm::core::translatable(
                    "Reminders come only while Pressmark is open in this browser; add them to "
                    "your calendar for the rest of the time."));
            wasShown = shown;
        });
    pm::app::web::setProbedEngine(a.engine.get());
    a.engine->launch();
    if (const auto& r = a.prefs->recovery())
        pm::app::announceSettingsRecovery(
            services, {r->keptAside.filename().string(), r->dropped, r->rewriteError});
    a.frontEnd->start();
}

}  // namespace

int main() {
    try {
        start();
    } catch (const pm::engine::SceneError& e) {
        std::cerr << "pressmark: the scene does not load:\n";
        for (const auto& p : e.problems()) std::cerr << "  " << p << "\n";
        pm_page_failed("Pressmark could not start: its scene does not load.");
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "pressmark: " << e.what() << "\n";
        pm_page_failed((std::string("Pressmark could not start: ") + e.what()).c_str());
        return 1;
    }
    return 0;
}
