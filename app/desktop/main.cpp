// pressmark: the desktop program. Builds the desktop services, loads the scene and runs the loop.
#include <iostream>
#include <memory>

#include "app/app_controllers.hpp"
#include "app/daily_log/settings_recovery.hpp"
#include "app/desktop/desktop_options.hpp"
#include "platform/common/camera_set.hpp"
#include "platform/common/file_log.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/common/json_preferences.hpp"
#include "platform/common/png_images.hpp"
#include "platform/common/synthetic_camera.hpp"
#include "platform/desktop/desktop_clock.hpp"
#include "platform/desktop/desktop_front_end.hpp"
#include "platform/desktop/desktop_java_bridge.hpp"
#include "platform/desktop/desktop_screen.hpp"
#include "platform/desktop/desktop_window.hpp"
#include "platform/desktop/house_ads.hpp"
#include "platform/desktop/libnotify_notifications.hpp"
#include "platform/desktop/mixer_audio.hpp"
#include "platform/desktop/opener.hpp"
#include "platform/desktop/share_overlay.hpp"
#include "platform/desktop/toast_overlay.hpp"
#include "platform/desktop/v4l2_camera.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/scene_loader.hpp"

namespace {

namespace fs = std::filesystem;
namespace desktop = pm::platform::desktop;

int run(const pm::app::desktop::DesktopOptions& o) {
    const fs::path dataRoot = o.dataRoot.empty() ? pm::app::desktop::defaultDataRoot() : o.dataRoot;
    fs::create_directories(dataRoot);
    // The scene's folder is the assets folder; an explicit --scene needs no search.
    std::error_code ec;
    const fs::path scene = fs::absolute(
        o.scene.empty() ? pm::app::desktop::findAssets(o.assets,
                                                       fs::read_symlink("/proc/self/exe", ec),
                                                       PRESSMARK_INSTALLED_ASSETS,
                                                       PRESSMARK_FALLBACK_ASSETS) /
                              "scene.json"
                        : o.scene);

    pm::platform::FileLog log(dataRoot / "pressmark.log");
    log.log("pressmark " PRESSMARK_VERSION ", scene " + scene.string());
    desktop::DesktopClock clock;
    pm::platform::IcuCulture culture(o.culture.empty() ? pm::platform::cultureFromEnvironment()
                                                       : o.culture);
    pm::platform::JsonPreferences prefs(dataRoot / "prefs.json");
    pm::platform::UiQueue uiQueue;
    pm::platform::PngImages images;

    desktop::SdlVideo video;
    desktop::DesktopWindow window(video);
    desktop::ToastOverlay toasts;
    desktop::DesktopScreen screen(window);
    desktop::DesktopJavaBridge bridge(toasts, log, clock);
    const auto audio = desktop::openAudio(log);
    // The real cameras, and with --test-camera the test-pattern camera listed after them.
    desktop::V4l2Camera realCameras(log);
    pm::platform::SyntheticCamera testCamera(clock, o.testCamera ? 1 : 0);
    pm::platform::CameraSet cameras({&realCameras, &testCamera});
    // Reminders through the session's notification server; their schedule outlives the program.
    desktop::LibnotifyNotifications notifications(
        {desktop::LibnotifyNotifications::defaultStateFile()}, clock, log, uiQueue);
    // Sharing opens the in-app sheet; what it opens goes to the desktop's default applications.
    desktop::Opener opener;
    opener.onFailure = [&](const fs::path& path, const std::string& why) {
        log.log("open " + path.string() + ": " + why);
        toasts.show("Could not open " + path.string(), desktop::ToastOverlay::kLongSeconds,
                    clock.monotonic());
    };
    desktop::ShareOverlay share(
        images, log, opener,
        [&](const std::string& text) {
            toasts.show(text, desktop::ToastOverlay::kShortSeconds, clock.monotonic());
        },
        [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
    // Pressmark's own feature cards stand in for an ad network; --no-ads turns them off.
    desktop::HouseAds ads(uiQueue, clock, log, !o.noAds);

    pm::platform::Services services;
    services.clock = &clock;
    services.culture = &culture;
    services.prefs = &prefs;
    services.audio = audio.get();
    services.images = &images;
    services.camera = &cameras;
    services.screen = &screen;
    services.bridge = &bridge;
    services.notifications = &notifications;
    services.ads = &ads;
    services.share = &share;
    services.log = &log;
    services.uiQueue = &uiQueue;
    services.paths = {dataRoot, pm::app::desktop::defaultGallery(), scene.parent_path()};

    auto loaded = pm::engine::SceneLoader::loadFile(scene, pm::app::appControllers(), services);
    pm::engine::Engine engine(services, std::move(loaded.scene), std::move(loaded.controllers));
    desktop::DesktopFrontEnd frontEnd(window, engine, toasts, clock);
    frontEnd.setShareSheet(&share, &opener);
    frontEnd.setHouseAds(&ads);
    engine.launch();
    if (const auto& r = prefs.recovery())
        pm::app::announceSettingsRecovery(
            services, {r->keptAside.filename().string(), r->dropped, r->rewriteError});
    frontEnd.run({o.frames, o.screenshot});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    pm::app::desktop::DesktopOptions options;
    try {
        options = pm::app::desktop::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "pressmark: " << e.what() << "\n" << pm::app::desktop::usageText();
        return 2;
    }
    if (options.help) {
        std::cout << pm::app::desktop::usageText();
        return 0;
    }
    if (options.version) {
        std::cout << pm::app::desktop::versionText();
        return 0;
    }
    try {
        return run(options);
    } catch (const pm::engine::SceneError& e) {
        std::cerr << "pressmark: the scene does not load:\n";
        for (const auto& p : e.problems()) std::cerr << "  " << p << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "pressmark: " << e.what() << "\n";
        return 1;
    }
}
