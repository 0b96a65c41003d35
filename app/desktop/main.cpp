// pressmark: the desktop program. Builds the desktop services, loads the scene and runs the loop.
#include <sys/signalfd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/about_text.hpp"
#include "app/app_controllers.hpp"
#include "app/daily_log/settings_recovery.hpp"
#include "app/desktop/desktop_options.hpp"
#include "app/texts/user_language.hpp"
#include "core/file_io.hpp"
#include "core/language.hpp"
#include "engine/engine.hpp"
#include "engine/scene_loader.hpp"
#include "engine/toast_queue.hpp"
#include "platform/common/camera_set.hpp"
#include "platform/common/file_log.hpp"
#include "platform/common/house_ads.hpp"
#include "platform/common/icu_culture.hpp"
#include "platform/common/json_preferences.hpp"
#include "platform/common/png_images.hpp"
#include "platform/common/synthetic_camera.hpp"
#include "platform/desktop/desktop_clock.hpp"
#include "platform/desktop/desktop_front_end.hpp"
#include "platform/desktop/desktop_java_bridge.hpp"
#include "platform/desktop/desktop_screen.hpp"
#include "platform/desktop/desktop_share_sheet.hpp"
#include "platform/desktop/desktop_window.hpp"
#include "platform/desktop/folder_key.hpp"
#include "platform/desktop/libnotify_notifications.hpp"
#include "platform/desktop/libnotify_server.hpp"
#include "platform/desktop/mixer_audio.hpp"
#include "platform/desktop/opener.hpp"
#include "platform/desktop/reminder_autostart.hpp"
#include "platform/desktop/reminder_runner.hpp"
#include "platform/desktop/reminder_state.hpp"
#include "platform/desktop/single_instance.hpp"
#include "platform/desktop/v4l2_camera.hpp"
#include "platform/desktop/window_icon.hpp"

namespace {

namespace fs = std::filesystem;
namespace desktop = pm::platform::desktop;

std::string_view envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

// Why the data folder cannot take the app's files, or empty when it can.
std::string dataFolderProblem(const fs::path& folder) {
    try {
        pm::core::createPrivateFolders(folder);
    } catch (const std::system_error& e) {
        return e.code().message();
    }
    if (::access(folder.c_str(), W_OK) != 0) return std::strerror(errno);
    return {};
}

// The exit status of a launch that found Pressmark already running on its data folder.
constexpr int kAlreadyRunning = 3;

// A launch from the desktop's menu has no terminal: the message box is what the user sees, and
// standard error what a script sees.
void sayAlreadyRunning(const fs::path& dataRoot, bool raised) {
    const std::string text =
        "Pressmark is already running with the data folder " + dataRoot.string() +
        (raised ? "; it has been asked to show its window." : ".") +
        " Only one Pressmark can use a data folder at a time, so that no count is lost; start "
        "with --data-root DIR to run another one on another folder.";
    std::cerr << "pressmark: " << text << "\n";
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland))
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Pressmark", text.c_str(), nullptr);
}

int run(const pm::app::desktop::DesktopOptions& o) {
    const fs::path dataRoot = o.dataRoot.empty() ? pm::app::desktop::defaultDataRoot() : o.dataRoot;
    // A data folder that cannot be written still opens the window, which says so: a line on a
    // terminal is one the user may never see.
    const std::string dataProblem = dataFolderProblem(dataRoot);
    // Before anything is read or written: a second program on the folder writes nothing.
    pm::platform::UiQueue uiQueue;
    desktop::SingleInstance instance(dataRoot);
    if (instance.role() == desktop::SingleInstance::Role::AlreadyRunning) {
        sayAlreadyRunning(dataRoot, instance.askFirstToRaise());
        return kAlreadyRunning;
    }
    // A later launch on this folder brings the window to the front, where the desktop allows it.
    // Heard from the start, so a launch close behind this one is not left unanswered; the request
    // waits in the UI queue until the loop, and so the window, is there.
    SDL_Window* raiseWindow = nullptr;
    instance.listen([&uiQueue, &raiseWindow] {
        uiQueue.post([&raiseWindow] {
            if (!raiseWindow) return;
            SDL_RestoreWindow(raiseWindow);
            SDL_RaiseWindow(raiseWindow);
        });
    });
    // The scene's folder is the assets folder; an explicit --scene needs no search.
    std::error_code ec;
    const fs::path scene =
        fs::absolute(o.scene.empty() ? pm::app::desktop::findAssets(
                                           o.assets, fs::read_symlink("/proc/self/exe", ec),
                                           PRESSMARK_INSTALLED_ASSETS, PRESSMARK_FALLBACK_ASSETS) /
                                           "scene.json"
                                     : o.scene);

    std::unique_ptr<pm::platform::FileLog> logFile;
    try {
        logFile = std::make_unique<pm::platform::FileLog>(dataRoot / "pressmark.log");
    } catch (const std::exception& e) {
        logFile = std::make_unique<pm::platform::FileLog>();
        logFile->log(e.what());
    }
    pm::platform::FileLog& log = *logFile;
    log.log("pressmark " + pm::app::version() + ", scene " + scene.string());
    desktop::DesktopClock clock;
    pm::platform::IcuCulture culture(o.culture.empty() ? pm::platform::cultureFromEnvironment()
                                                       : o.culture);
    if (instance.role() == desktop::SingleInstance::Role::Unguarded && dataProblem.empty())
        log.log("another Pressmark could open this data folder too: " + instance.problem());
    pm::platform::JsonPreferences prefs(dataRoot / "prefs.json");
    pm::platform::PngImages images;

    desktop::SdlVideo video;
    desktop::DesktopWindow window(video);
    // The installed icon beside the installed assets (share/pressmark/../icons), or the source
    // tree's beside its assets.
    const fs::path icon =
        fs::path("hicolor") / "64x64" / "apps" / (std::string(desktop::kAppId) + ".png");
    const fs::path assets = scene.parent_path();
    if (const std::string why = desktop::setWindowIcon(
            window.window(), {assets.parent_path() / "icons" / icon,
                              assets.parent_path() / "packaging" / "icons" / icon});
        !why.empty())
        log.log("the window has no icon: " + why);
    raiseWindow = window.window();
    pm::engine::ToastQueue toasts;
    desktop::DesktopScreen screen;
    desktop::DesktopJavaBridge bridge(toasts, log, clock);
    const auto audio = desktop::openAudio(log);
    // The real cameras, and with --test-camera the test-pattern camera listed after them.
    desktop::V4l2Camera realCameras(log);
    pm::platform::SyntheticCamera testCamera(clock, o.testCamera ? 1 : 0);
    pm::platform::CameraSet cameras({&realCameras, &testCamera});
    // Reminders through the session's notification server; their schedule, one per data folder,
    // outlives the program. A run of a fixed number of frames (a screenshot, a test) leaves the
    // user's session as it is: no autostart entry, no background reminders.
    const fs::path stateFolder = desktop::reminderStateFolder();
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    desktop::LibnotifyNotifications::Options reminderOptions;
    reminderOptions.stateFile = desktop::reminderStateFile(stateFolder, dataRoot);
    reminderOptions.dataRoot = desktop::canonicalFolder(dataRoot).string();
    const bool touchSession = !o.frames && !program.empty();
    if (touchSession)
        reminderOptions.autostart.emplace(desktop::ReminderAutostart::defaultEntry(), program);
    log.log("reminders: " + reminderOptions.stateFile.string());
    desktop::LibnotifyNotifications notifications(std::move(reminderOptions), clock, log, uiQueue);
    // Sharing opens the app's own sheet; what it opens goes to the desktop's default applications.
    desktop::Opener opener;
    desktop::DesktopShareSheet share(opener, log);
    // Pressmark's own feature cards, drawn by the app, stand in for an ad network; --no-ads turns
    // them off.
    pm::platform::HouseAds ads(uiQueue, clock, log, !o.noAds);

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
    const pm::app::ChosenCatalog language = pm::app::chooseCatalog(
        o.language.empty()
            ? pm::core::catalogCandidates(pm::core::LocaleEnvironment{
                  envOr("LANGUAGE"), envOr("LC_ALL"), envOr("LC_MESSAGES"), envOr("LANG")})
            : pm::core::catalogCandidates(o.language));
    if (!language.problem.empty()) log.log("texts: " + language.problem);
    if (!language.name.empty()) services.texts = &language.catalog;
    opener.onFailure = [&](const fs::path& path, const std::string& why) {
        log.log("open " + path.string() + ": " + why);
        toasts.show(pm::core::fillIn(services.tr("Could not open {path} ({reason})"),
                                     {{"path", path.string()}, {"reason", why}}),
                    pm::engine::ToastQueue::kLongSeconds, clock.monotonic());
    };
    std::string galleryProblem;
    services.paths = {dataRoot, pm::app::desktop::defaultGallery(galleryProblem),
                      scene.parent_path()};
    if (!galleryProblem.empty()) log.log(galleryProblem);

    auto loaded = pm::engine::SceneLoader::loadFile(scene, pm::app::appControllers(), services);
    pm::engine::Engine engine(services, std::move(loaded.scene), std::move(loaded.controllers));
    desktop::DesktopFrontEnd frontEnd(window, engine, toasts, clock);
    screen.setCapture([&] { return frontEnd.capture(); });
    frontEnd.setOpener(&opener);
    if (!dataProblem.empty()) {
        log.log("the data folder " + dataRoot.string() + " cannot be written: " + dataProblem);
        std::string reason = dataProblem;
        if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(reason[0]));
        toasts.show(pm::core::fillIn(services.tr("Nothing can be saved: the data folder cannot be "
                                                 "written ({reason}). Start Pressmark with "
                                                 "--data-root DIR to use another one."),
                                     {{"reason", reason}}),
                    pm::engine::ToastQueue::kLongSeconds, clock.monotonic());
    }
    if (auto* about = dynamic_cast<pm::engine::Label*>(engine.scene().find("About/Version")))
        about->setText(pm::app::aboutText(services));
    engine.launch();
    if (const auto& r = prefs.recovery())
        pm::app::announceSettingsRecovery(
            services, {r->keptAside.filename().string(), r->dropped, r->rewriteError});
    frontEnd.run({o.frames, o.screenshot});
    // Reminders go on once the window is closed: the background mode takes over at once (until
    // the next login, when the autostart entry starts it).
    if (touchSession && desktop::anyReminderPending(stateFolder))
        if (const std::string why = desktop::startReminderMode(program); !why.empty())
            log.log("reminders: the background mode did not start: " + why);
    return 0;
}

// pressmark --reminders: due reminders of every data folder, without a window, until none is
// pending; SIGTERM or SIGINT ends it at once.
int runReminders() {
    pm::platform::FileLog log;
    desktop::DesktopClock clock;
    desktop::LibnotifyServer server({});
    if (!server.problem().empty()) log.log("reminders: " + server.problem());
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    const int stop = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    desktop::ReminderRunner runner(
        desktop::reminderStateFolder(), clock, log,
        [&](const desktop::ScheduledReminder& r, const pm::platform::NotificationChannel* c) {
            std::string error;
            if (server.show(r.notification, c, error)) return true;
            log.log("reminders: " + error);
            return false;
        });
    switch (runner.run(stop)) {
        case desktop::ReminderRunner::End::AlreadyRunning:
            log.log("reminders: another pressmark --reminders is showing them");
            break;
        case desktop::ReminderRunner::End::NothingPending:
            log.log("reminders: none pending; done");
            break;
        case desktop::ReminderRunner::End::Stopped:
            break;
    }
    if (stop >= 0) close(stop);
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
    if (!options.culture.empty() && !pm::platform::isKnownCulture(options.culture)) {
        std::cerr << "pressmark: --culture \"" << options.culture
                  << "\" is not a culture this system knows; use a name such as de-DE or en-US\n";
        return 2;
    }
    if (options.reminders) return runReminders();
    if (options.version) {
        std::cout << pm::app::versionText();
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
