// Recording a finished session or a hand-entered count into today's DayLog.
#include <cstdint>
#include <filesystem>

#include "app/daily_log/main.hpp"
#include "core/day_log.hpp"
#include "core/home_texts.hpp"
#include "core/prefs_keys.hpp"

namespace pm::app {
namespace {

// What a hand-entered count is kept within while it is typed.
constexpr std::int32_t kManualCountMax = 1000;

// The total wraps at 32 bits rather than overflowing into undefined behaviour.
std::int32_t added(std::int32_t total, std::int32_t count) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(total) +
                                     static_cast<std::uint32_t>(count));
}

}  // namespace

void Main::SubmitStats() {
    const auto& culture = *services().culture;
    const std::string today = todayKey();
    if (today != dateString) {
        // The session count starts the new day; nothing is added to the previous one.
        dateString = today;
        TodayText->setText(core::todayTextAfterSessionDayChange(DT, culture));
        openDay(dateString);
    }
    numPushups = added(numPushups, culture.parseInt(PushupInputField->text()));
    refreshHomeTexts();
    NewEntry();

    if (!MetronomeToggle->isOn()) {
        if (averageTime < core::prefs::kMinAverageTime) averageTime = core::prefs::kMinAverageTime;
        services().prefs->setFloat(std::string(core::prefs::kAverageTime), averageTime);
        AverageTimeGuestimator->setText(culture.formatFloat(averageTime));
    }
    showInterstitialIfLoaded();
}

// The entry carries the moment the session ended, not that of the submission.
void Main::NewEntry() {
    core::recordEntry(dayLogPathOf(dateString), numPushups, PushupInputField->text(), TimerEndTime,
                      *services().culture);
}

void Main::onSubmitManual() {
    const auto& s = services();
    const std::int32_t count = s.culture->parseInt(ManualInputField->text());
    numPushups = added(numPushups, count);
    s.prefs->setInt(std::string(core::prefs::kManualInput), count);
    refreshHomeTexts();
    // Into the day the app is on, before the day is checked: across midnight a manual count
    // still lands in the previous day's log.
    core::recordEntry(dayLogPathOf(dateString), numPushups, ManualInputField->text(),
                      s.clock->localNow(), *s.culture);

    const std::string today = todayKey();
    if (today != dateString) {
        dateString = today;
        TodayText->setText(core::todayTextAfterManualDayChange(DT, *s.culture));
        const std::string path = dayLogPathOf(dateString);
        // A log of the new day exists only if the clock went back across midnight; it is kept.
        const bool existing = std::filesystem::exists(path);
        numPushups = existing ? core::readTotal(path, *s.culture) : 0;
        refreshHomeTexts();
        if (!existing) core::createDayLog(path);
    }
    showInterstitialIfLoaded();
}

void Main::onManualChanged() {
    const std::int32_t value = services().culture->parseInt(ManualInputField->text());
    if (value < 0)
        ManualInputField->setText("0");
    else if (value > kManualCountMax)
        ManualInputField->setText("1000");
}

// A new day's log starts at "0"; one that already exists (the clock went back across midnight)
// is kept and its total taken, as start-up does.
void Main::openDay(const std::string& dayKey) {
    const std::string path = dayLogPathOf(dayKey);
    if (std::filesystem::exists(path)) {
        numPushups = core::readTotal(path, *services().culture);
    } else {
        core::createDayLog(path);
        numPushups = 0;
    }
}

}  // namespace pm::app
