// The session runner: countdown, stopwatch, the metronome cycle or free-mode counting, the end of
// the session and correcting the count. Every timed step is a Scheduler call by its own name; a
// session's state is the set of calls pending, and cancel("") ends all of it.
#include <cmath>
#include <cstdint>

#include "app/daily_log/main.hpp"
#include "core/culture_formats.hpp"
#include "core/prefs_keys.hpp"
#include "core/session_format.hpp"
#include "core/tempo_rules.hpp"

namespace pm::app {
namespace {

// Picture indices in perfectpushupSprites.
constexpr std::size_t kSpriteDown = 0;
constexpr std::size_t kSpriteHold = 1;
constexpr std::size_t kSpriteUp = 2;

// Delays and periods are single-precision values, widened only when handed to the Scheduler.
constexpr float kStopwatchPeriod = 0.01f;
constexpr float kFirstDownDelay = 0.25f;
constexpr float kHoldExtra = 0.1f;
constexpr float kDrainSteps = 50;
constexpr float kDrainStep = 0.02f;
constexpr float kSwingStepsPerPeriod = 100;

double secs(float value) {
    return static_cast<double>(value);
}

}  // namespace

void Main::onDoPushupsButton() {
    MetronomeSlider->setValue(0);
    PushupTimerImage->setFillAmount(1);
    Countdown = core::kCountdownSteps;
    PushupCounter = 0;
    PushupCounterText->setText(core::pushupCounterText(PushupCounter, services().catalog()));
    PushupsText->setText(core::countdownStart(services().catalog()));
    schedule("StartCountdown", 0);
}

void Main::StartCountdown() {
    const auto& s = services();
    if (Countdown >= 1) {
        if (Countdown == core::kCountdownSteps) {
            TimerText->setText(std::string(core::kStopwatchZero));
            s.audio->playSource(CountTimerSound);
            s.screen->setSleepTimeout(platform::SleepTimeout::NeverSleep);
        }
        PushupsText->setText(PushupsText->text() + core::countdownStep(Countdown));
        --Countdown;
        schedule("StartCountdown", 1);
        return;
    }

    // "GO!"
    PushupsText->setText(PushupsText->text() + core::countdownGo(services().catalog()));
    TimerStartTime = s.clock->localNow();
    timerStartSeconds = s.clock->monotonic();
    scheduleRepeating("StartTimer", 0, secs(kStopwatchPeriod));
    const std::string metronomeKey(core::prefs::kMetronomeToggle);
    const std::string tickerKey(core::prefs::kMetronomeTickerToggle);
    // The modes are remembered for the next start. A store that fails (an unwritable data
    // folder) is said once and the session runs all the same.
    bool storeFailed = false;
    const auto remember = [&](const std::string& key, int value) {
        if (!storeFailed)
            storeFailed = !storeOptional(core::translatable("The session mode was not stored"),
                                         [&] { s.prefs->setInt(key, value); });
    };
    if (MetronomeToggle->isOn()) {
        remember(metronomeKey, 1);
        schedule("SayDown", secs(kFirstDownDelay));
        PushupTimerImage->setShown(true);
        PushupTimerImage->picture = sprite(kSpriteDown);
        PushupTimerImage->setFillAmount(1);
        remember(tickerKey, MetronomeTickerToggle->isOn() ? 1 : 0);
        MetronomeSlider->setShown(false);
        return;
    }

    remember(metronomeKey, 0);
    PushupTimerImage->setShown(false);
    float p = 0;
    try {
        p = core::parseTempo(AverageTimeGuestimator->text(), *s.culture);
    } catch (const core::FormatError&) {
        // Nothing would ever be counted; the session can still be cancelled.
        showToast(core::fillIn(
            services().tr("Nothing is counted: the average time \"{time}\" is not a number"),
            {{"time", AverageTimeGuestimator->text()}}));
        throw;
    }
    scheduleRepeating("IncrementPushupCounter", secs(p), secs(p));
    if (MetronomeTickerToggle->isOn()) {
        remember(tickerKey, 1);
        // Ticks on the first three quarters of each period; the count sound takes the fourth.
        const float q = p * 0.25f;
        scheduleRepeating("MetronomeTick", secs(q), secs(q + q));
        scheduleRepeating("MetronomeTick", secs(q + q), secs(q * 4));
        MetronomeSlider->setShown(true);
        f = 0;
        scheduleRepeating("metronomethingyGo", 0, secs(p / kSwingStepsPerPeriod));
    } else {
        remember(tickerKey, 0);
        MetronomeSlider->setShown(false);
    }
}

// The text comes from the clock, not from counting calls, so it never drifts.
void Main::StartTimer() {
    TimerText->setText(core::stopwatchText(
        core::TimeSpan::fromSeconds(services().clock->monotonic() - timerStartSeconds)));
}

void Main::SayDown() {
    cancel("DownFill");
    services().audio->playOneShot(DownSound);
    schedule("SayHold", secs(DownTime));
    scheduleRepeating("DownFill", 0, secs(DownTime / kDrainSteps));
    PushupTimerImage->picture = sprite(kSpriteDown);
    PushupTimerImage->setFillAmount(1);
    if (MetronomeTickerToggle->isOn()) schedule("MetronomeTick", secs(DownTime * 0.5f));
}

void Main::SayHold() {
    if (MetronomeTickerToggle->isOn()) schedule("MetronomeTick", secs(PauseTime * 0.5f));
    cancel("DownFill");
    services().audio->playOneShot(HoldSound);
    // The hold lasts a tenth of a second longer than its drain.
    schedule("SayUp", secs(PauseTime + kHoldExtra));
    PushupTimerImage->setFillAmount(1);
    PushupTimerImage->picture = sprite(kSpriteHold);
    scheduleRepeating("DownFill", 0, secs(PauseTime / kDrainSteps));
}

void Main::SayUp() {
    cancel("DownFill");
    services().audio->playOneShot(UpSound);
    schedule("SayDown", secs(UpTime));
    schedule("IncrementPushupCounter", secs(UpTime));
    PushupTimerImage->picture = sprite(kSpriteUp);
    PushupTimerImage->setFillAmount(1);
    // The up phase drains at the down length, which always equals the up length.
    scheduleRepeating("DownFill", 0, secs(DownTime / kDrainSteps));
    if (MetronomeTickerToggle->isOn()) schedule("MetronomeTick", secs(UpTime * 0.5f));
}

// Fixed steps, not the clock: the image keeps its fill within 0..1, so steps past empty stay 0.
void Main::DownFill() {
    PushupTimerImage->setFillAmount(PushupTimerImage->fillAmount() - kDrainStep);
}

void Main::IncrementPushupCounter() {
    ++PushupCounter;
    if (PushupCounter >= 1) EndSessionButton->setInteractable(true);
    PushupCounterText->setText(core::pushupCounterText(PushupCounter, services().catalog()));
    if (MetronomeToggle->isOn()) return;  // a metronome count makes no sound of its own
    services().audio->playOneShot(MetronomeTickerToggle->isOn() ? CountWithTicksSound : CountSound);
}

void Main::MetronomeTick() {
    services().audio->playOneShot(TickSound);
}

// One of 100 steps per counting period: the slider swings out and back once per count.
void Main::metronomethingyGo() {
    f += core::kSwingStep;
    MetronomeSlider->setValue(std::abs(std::sin(f)));
}

void Main::OnEndSession() {
    const auto& s = services();
    TimerEndTime = s.clock->localNow();
    timerEndSeconds = s.clock->monotonic();
    cancel("DownFill");
    cancel("");
    PushupInputField->setText(std::to_string(PushupCounter));
    ElapsedTimeText->setText(core::elapsedText(sessionLength(), services().catalog()));
    if (MetronomeToggle->isOn()) {
        AverageTimeText->setShown(false);
    } else {
        AverageTimeText->setShown(true);
        updateAverage();
    }
    s.screen->setSleepTimeout(platform::SleepTimeout::SystemSetting);
}

// Leaves the countdown or the running session with nothing recorded: no step of it runs
// afterwards, and the screen may sleep again. The scene returns to the home view.
void Main::OnCancelSession() {
    cancel("");
    services().screen->setSleepTimeout(platform::SleepTimeout::SystemSetting);
}

// The session's average per push-up from the fixed start and end and the count field. A count
// field that does not parse ends the caller here; an average that is not a finite positive number
// (a count of 0 or less) is neither shown nor kept, so it can never become the counting period.
void Main::updateAverage() {
    const double count = services().culture->parseDouble(PushupInputField->text());
    const auto average = core::averagePerPushup(sessionLength(), count);
    if (!average) return;
    averageTime = *average;
    AverageTimeText->setText(
        core::averageText(averageTime, *services().culture, services().catalog()));
}

// The count field's whole number. A text that is none puts a hint under the field (plus and minus
// then change nothing, and the user would not know why) and ends the caller.
std::int64_t Main::countFieldValue() {
    const std::string& text = PushupInputField->text();
    try {
        const std::int64_t count = services().culture->parseInt(text);
        PushupInputField->hint.clear();
        return count;
    } catch (const core::FormatError&) {
        PushupInputField->hint = text.empty() ? services().tr("Type the number of pushups")
                                              : services().tr("Type a whole number, e.g. 25");
        throw;
    }
}

void Main::OnChangePushupText() {
    if (core::isZeroCountText(PushupInputField->text())) PushupInputField->setText("1");
    (void)countFieldValue();
    if (MetronomeToggle->isOn()) return;
    updateAverage();
}

// The bounds are compared as texts, as typed.
void Main::IncrementPushupsManually() {
    if (PushupInputField->text() != core::kCountFieldMax)
        PushupInputField->setText(std::to_string(countFieldValue() + 1));
    OnChangePushupText();
}

void Main::DecrementPushupsManually() {
    if (PushupInputField->text() != core::kCountFieldMin)
        PushupInputField->setText(std::to_string(countFieldValue() - 1));
    OnChangePushupText();
}

const engine::PicturePtr& Main::sprite(std::size_t index) const {
    return perfectpushupSprites.at(index);
}

}  // namespace pm::app
