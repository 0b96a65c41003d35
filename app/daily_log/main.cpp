#include "app/daily_log/main.hpp"

#include <filesystem>

#include "app/history/show_toast.hpp"
#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/home_texts.hpp"
#include "core/prefs_keys.hpp"

namespace pm::app {

namespace fs = std::filesystem;

// The start sequence. It catches nothing: a failing step ends it there, the steps before keep
// their effect and the later ones do not run (the engine logs the failure).
void Main::start() {
    const auto& s = services();
    s.screen->setResolution(720, 1280, true);

    DataFolderPath = core::dataFolderPath(s.paths.dataRoot.string());
    PicsFolderPath = core::picsFolderPath(s.paths.dataRoot.string());

    // The requests do not wait for the initialisation, nor for each other.
    initializeAds();
    RequestBanner();
    DoRewardedAdStuff();
    RequestInterstitial();

    dateString = todayKey();

    const std::string todayLog = dayLogPathOf(dateString);
    if (!fs::exists(DataFolderPath)) {
        fs::create_directories(DataFolderPath);
        fs::create_directories(PicsFolderPath);
        numPushups = 0;
        core::createDayLog(todayLog);
    } else if (fs::exists(todayLog)) {
        numPushups = core::readTotal(todayLog, *s.culture);
    } else {
        numPushups = 0;
        core::createDayLog(todayLog);
    }

    DT = s.clock->localNow().date();
    TodayText->setText(core::todayText(DT, *s.culture));
    refreshHomeTexts();

    pos = true;
    restoreTempoSettings();
    UpdateTodayPic();
    restoreModes();

    const std::string manualKey(core::prefs::kManualInput);
    if (s.prefs->hasKey(manualKey))
        ManualInputField->setText(std::to_string(s.prefs->getInt(manualKey)));

    // Last: whatever the restore steps did to the slider, the home screen shows without it.
    MetronomeSlider->setShown(false);
}

void Main::onApplicationFocus(bool hasFocus) {
    // A session keeps the screen awake; away from the app the system's setting holds again.
    if (!hasFocus) services().screen->setSleepTimeout(platform::SleepTimeout::SystemSetting);
}

void Main::UpdateTodayPic() {
    const std::string path = core::photoPath(PicsFolderPath, dateString);
    if (!fs::is_regular_file(path)) return;
    auto texture = std::make_shared<platform::Texture>(
        services().images->decodePng(core::readAllBytes(path)));
    texture->apply();
    TodayPic->picture = engine::Picture::fromTexture(std::move(texture), path);
    TodayPic->rotation = services().prefs->getFloat(core::photoRotationKey(dateString));
}

void Main::showToast(const std::string& s) {
    ShowToast(*services().bridge, s);
}

void Main::StayTuned() {
    showToast("Stay tuned!");
}

void Main::ExecuteThePerfectPushup() {
    showToast("Execute the perfect pushup with this timer");
}

void Main::refreshHomeTexts() {
    CurrentPUsText->setText(core::currentPushupsText(numPushups));
    GoalText->setText(core::goalText(numPushups));
}

std::string Main::todayKey() const {
    return core::dayKey(services().clock->localNow());
}

std::string Main::dayLogPathOf(const std::string& dayKey) const {
    return core::dayLogPath(DataFolderPath, dayKey);
}

}  // namespace pm::app
