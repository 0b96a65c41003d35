// Recording a finished session or a hand-entered count into today's DayLog. Nothing on screen
// changes until the entry is on disk: a count that is refused, or a write that fails, leaves the
// total, the home texts and the day as they were and the count in its field, and says why.
#include <cstdint>
#include <filesystem>

#include "app/daily_log/main.hpp"
#include "core/day_log.hpp"
#include "core/home_texts.hpp"
#include "core/prefs_keys.hpp"
#include "core/tempo_rules.hpp"

namespace pm::app {
namespace {

// What a hand-entered count is kept within while it is typed.
constexpr std::int32_t kManualCountMax = 1000;

}  // namespace

void Main::SubmitStats() {
    const auto& s = services();
    const std::int32_t count = countIn(*PushupInputField);
    // A session ended after midnight starts the new day with its count alone; nothing is added to
    // the previous day. A log of the new day exists only if the clock went back; it is kept.
    const std::string today = todayKey();
    const bool dayChanged = today != dateString;
    const std::string path = dayLogPathOf(today);
    std::int32_t base = numPushups;
    if (dayChanged) {
        try {
            if (std::filesystem::exists(path)) {
                base = readDayTotal(path);
            } else {
                base = 0;
                core::createDayLog(path);
            }
        } catch (const std::exception& e) {
            refuseRecording(services().tr("Not saved: the new day's log cannot be opened"),
                            e.what());
        }
    }
    const auto total = core::addedToTotal(base, count);
    if (!total)
        refuseRecording(services().tr("Not saved: the day's total cannot go past 2147483647"),
                        "the total " + std::to_string(base) + " + " + std::to_string(count) +
                            " does not fit 32 bits");
    NewEntry(path, *total);
    offerUndo(path, base, PushupInputField->text());

    if (dayChanged) {
        dateString = today;
        TodayText->setText(core::todayTextAfterSessionDayChange(DT, *s.culture, s.catalog()));
    }
    numPushups = *total;
    refreshHomeTexts();

    if (!MetronomeToggle->isOn()) {
        if (averageTime < core::prefs::kMinAverageTime) averageTime = core::prefs::kMinAverageTime;
        storeOptional(core::translatable("The average time was not stored"), [&] {
            s.prefs->setFloat(std::string(core::prefs::kAverageTime), averageTime);
        });
        AverageTimeGuestimator->setText(s.culture->formatFloat(averageTime));
        // The field is the free-mode period: its tick label follows it.
        setTickLabel(core::tickLabelEvery(averageTime * 0.25f, *s.culture, s.catalog()));
    }
    showInterstitialIfLoaded();
}

// The entry carries the moment the session ended, not that of the submission.
void Main::NewEntry(const std::string& path, std::int32_t total) {
    writeEntry(path, total, PushupInputField->text(), TimerEndTime);
}

void Main::onSubmitManual() {
    const auto& s = services();
    const std::int32_t count = countIn(*ManualInputField);
    const auto total = core::addedToTotal(numPushups, count);
    if (!total)
        refuseRecording(services().tr("Not saved: the day's total cannot go past 2147483647"),
                        "the total " + std::to_string(numPushups) + " + " + std::to_string(count) +
                            " does not fit 32 bits");
    // Into the day the app is on, before the day is checked: across midnight a manual count
    // still lands in the previous day's log.
    writeEntry(dayLogPathOf(dateString), *total, ManualInputField->text(), s.clock->localNow());
    offerUndo(dayLogPathOf(dateString), numPushups, ManualInputField->text());
    numPushups = *total;
    storeOptional(core::translatable("The last manual count was not stored"),
                  [&] { s.prefs->setInt(std::string(core::prefs::kManualInput), count); });
    refreshHomeTexts();

    const std::string today = todayKey();
    if (today != dateString) {
        // A log of the new day exists only if the clock went back across midnight; it is kept.
        const std::string path = dayLogPathOf(today);
        const bool existing = std::filesystem::exists(path);
        std::int32_t newTotal = 0;
        try {
            if (existing)
                newTotal = readDayTotal(path);
            else
                core::createDayLog(path);
        } catch (const std::exception& e) {
            // The count is saved; the day moves on at the next recording that can open it.
            say(services().tr("The new day's log cannot be opened; counts still go to yesterday"),
                "cannot open the day log '" + path + "': " + e.what());
            showInterstitialIfLoaded();
            return;
        }
        dateString = today;
        TodayText->setText(core::todayTextAfterManualDayChange(DT, *s.culture, s.catalog()));
        numPushups = newTotal;
        refreshHomeTexts();
    }
    showInterstitialIfLoaded();
}

void Main::onManualChanged() {
    std::int32_t value = 0;
    try {
        value = services().culture->parseInt(ManualInputField->text());
        ManualInputField->hint.clear();
    } catch (const core::FormatError&) {
        // An empty field is a count being typed; anything else cannot become one.
        if (!ManualInputField->text().empty())
            ManualInputField->hint = services().tr("Type a whole number, e.g. 25");
        throw;
    }
    if (value < 0)
        ManualInputField->setText("0");
    else if (value > kManualCountMax)
        ManualInputField->setText("1000");
}

}  // namespace pm::app
