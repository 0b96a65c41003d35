#include "app/daily_log/main.hpp"

#include <filesystem>

#include "app/history/show_toast.hpp"
#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/home_texts.hpp"
#include "core/picture_file.hpp"
#include "core/prefs_keys.hpp"

namespace pm::app {

namespace fs = std::filesystem;

// The start sequence. A step that fails says so and the sequence goes on: the home screen and
// the tempo settings are always restored, whatever state the files are in.
void Main::start() {
    const auto& s = services();
    s.screen->setResolution(720, 1280, true);

    DataFolderPath = core::dataFolderPath(s.paths.dataRoot.string());
    PicsFolderPath = core::picsFolderPath(s.paths.dataRoot.string());
    // A write the system killed leaves its temporary file; nothing else would ever remove it.
    for (const fs::path& folder :
         {s.paths.dataRoot, fs::path(DataFolderPath), fs::path(PicsFolderPath), s.paths.gallery})
        if (const auto n = core::removeInterruptedWrites(folder).size(); n > 0)
            s.log->log("removed " + std::to_string(n) + " unfinished writes from " +
                       folder.string());

    // The requests do not wait for the initialisation, nor for each other.
    initializeAds();
    RequestBanner();
    DoRewardedAdStuff();
    RequestInterstitial();

    dateString = todayKey();
    openToday();

    DT = s.clock->localNow().date();
    TodayText->setText(core::todayText(DT, *s.culture, s.catalog()));
    restoreGoal();
    refreshHomeTexts();

    pos = true;
    restoreTempoSettings();
    try {
        UpdateTodayPic();
    } catch (const std::exception& e) {
        // The scene's picture stays; the photo is no reason to lose the rest of the start.
        s.log->log("today's photo is not shown: " + std::string(e.what()));
    }
    restoreModes();

    const std::string manualKey(core::prefs::kManualInput);
    if (s.prefs->hasKey(manualKey))
        ManualInputField->setText(std::to_string(s.prefs->getInt(manualKey)));

    // Last: whatever the restore steps did to the slider, the home screen shows without it.
    MetronomeSlider->setShown(false);
}

// Creates the folders at the first start and today's DayLog where there is none, or takes the
// total of the one there. A log that cannot be opened leaves the total at 0 and is said; a
// recording then says again why it cannot be saved.
void Main::openToday() {
    const std::string todayLog = dayLogPathOf(dateString);
    numPushups = 0;
    try {
        if (!fs::exists(DataFolderPath)) {
            core::createPrivateFolders(DataFolderPath);
            core::createPrivateFolders(PicsFolderPath);
            core::createDayLog(todayLog);
        } else if (fs::exists(todayLog)) {
            numPushups = readDayTotal(todayLog);
        } else {
            core::createDayLog(todayLog);
        }
    } catch (const std::exception& e) {
        sayFailure(core::translatable("Today's log cannot be opened, so counts cannot be saved"),
                   e);
    }
}

void Main::dayLogChanged(const std::string& path) {
    const std::string today = dayLogPathOf(dateString);
    if (std::filesystem::path(path).lexically_normal() !=
        std::filesystem::path(today).lexically_normal())
        return;
    try {
        numPushups = readDayTotal(today);
    } catch (const std::exception& e) {
        sayFailure(core::translatable("Today's log cannot be read again"), e);
        return;
    }
    refreshHomeTexts();
}

void Main::onApplicationFocus(bool hasFocus) {
    // A session keeps the screen awake; away from the app the system's setting holds again.
    if (!hasFocus) services().screen->setSleepTimeout(platform::SleepTimeout::SystemSetting);
}

void Main::UpdateTodayPic() {
    const std::string path = core::photoPath(PicsFolderPath, dateString);
    // Anything in the photo's place but nothing is read, so a pipe or a device there is said.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return;
    auto texture =
        std::make_shared<platform::Texture>(services().images->decodePng(core::readPngFile(path)));
    texture->apply();
    TodayPic->picture = engine::Picture::fromTexture(std::move(texture), path);
    TodayPic->rotation = services().prefs->getFloat(core::photoRotationKey(dateString));
    // The photo is there: the invitation to take it would only cover it.
    if (TodayPhotoHint) TodayPhotoHint->setShown(false);
}

void Main::showToast(const std::string& s) {
    ShowToast(*services().bridge, s);
}

void Main::StayTuned() {
    showToast(services().tr("Stay tuned!"));
}

void Main::ExecuteThePerfectPushup() {
    showToast(services().tr("Execute the perfect pushup with this timer"));
}

void Main::refreshHomeTexts() {
    CurrentPUsText->setText(core::currentPushupsText(numPushups, services().catalog()));
    GoalText->setText(core::goalText(numPushups, dailyGoal, services().catalog()));
}

std::string Main::todayKey() const {
    return core::dayKey(services().clock->localNow());
}

std::string Main::dayLogPathOf(const std::string& dayKey) const {
    return core::dayLogPath(DataFolderPath, dayKey);
}

}  // namespace pm::app
