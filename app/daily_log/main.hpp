#pragma once
// Main: the app's central controller. It owns the home screen (today's date, total, what is left
// of the daily goal, today's photo), the tempo settings, the push-up session, the recording of
// counts and the advertisements. Its member definitions live with the subsystem each belongs to:
//
//   app/daily_log/main.cpp            start sequence, home screen, focus, small handlers
//   app/daily_log/main_describe.cpp   the table of bindings, values, handlers and steps
//   app/daily_log/main_recording.cpp  recording a session or a manual count
//   app/daily_log/main_goal.cpp       the user's own daily goal
//   app/session/main_tempo.cpp        the tempo settings
//   app/session/main_session.cpp      the session runner
//   app/intro_ads/main_ads.cpp        the advertisements
//   app/photos/main_photos.cpp        filing the day photo (the camera view is CameraScript)
//
// Fields are declared in the order the product's design lists them; widget bindings are set by
// the scene. The daily goal is core::kDailyGoal until the user sets one of their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/day_log.hpp"
#include "core/local_date_time.hpp"
#include "engine/controller.hpp"
#include "engine/picture.hpp"
#include "engine/widgets.hpp"
#include "platform/advertising.hpp"
#include "platform/audio.hpp"

namespace pm::app {

class Main final : public engine::Controller {
  public:
    Main();
    ~Main() override;
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    void describe(engine::Description& d) override;
    // The start sequence; later steps rely on earlier ones.
    void start() override;
    // Does nothing: nothing of Main runs every frame.
    void update() override {}
    void onApplicationFocus(bool hasFocus) override;

    // --- Home screen ---
    void UpdateTodayPic();
    void showToast(const std::string& s);
    void StayTuned();
    void ExecuteThePerfectPushup();
    void OnStatsButton() {}
    void OnMusicToggle() {}

    // --- Tempo settings ---
    void OnMetronomeToggle();
    void onUpChange();
    void onDownChange();
    void onPauseChange();
    void onGuesstimatorChange();
    void OnEncouragementToggle();
    void OnMetronomeTickerToggleChange();
    void OnPosNegToggle();

    // --- Session ---
    void onDoPushupsButton();
    void OnChangePushupText();
    void OnEndSession();
    void OnCancelSession();
    void IncrementPushupsManually();
    void DecrementPushupsManually();

    // --- Recording ---
    void SubmitStats();
    void onManualChanged();
    void onSubmitManual();

    // A day's log was changed outside a recording (an edit): when it is the day the app is on,
    // its total is read again and the home texts follow.
    void dayLogChanged(const std::string& path);
    // Preferences were replaced (a restore): the goal is read again; the tempo settings wait
    // for the next start, as they are read only there.
    void settingsRestored();

    // --- Undo of the entry just added (app/daily_log/main_undo.cpp) ---
    void UndoLastEntry();
    void HideUndo();

    // --- The daily goal (app/daily_log/main_goal.cpp) ---
    void OnGoalChange();
    void OnStreakAtGoalToggle();

    // --- Photos: files the PNG under the current day and stores its rotation (app/photos/).
    void SavePic(std::span<const std::uint8_t> b, float r);

    // --- Advertisements ---
    void UserChoseToWatchAd();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow();
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();

    // --- Fields, in the design's order ---
  private:
    std::string DataFolderPath;

  public:
    std::string PicsFolderPath;
    std::string dateString;
    engine::Label* TodayText = nullptr;
    engine::Label* CurrentPUsText = nullptr;
    engine::Label* GoalText = nullptr;

  private:
    core::LocalDateTime DT;
    std::int32_t numPushups = 0;

  public:
    engine::Toggle* musicToggle = nullptr;  // bound, not used by the code
    engine::Toggle* MetronomeToggle = nullptr;
    engine::Toggle* MetronomeTickerToggle = nullptr;
    engine::TextField* DownField = nullptr;
    engine::TextField* UpField = nullptr;
    engine::TextField* PauseField = nullptr;

  private:
    float UpTime = 0;
    float DownTime = 0;
    float PauseTime = 0;

  public:
    engine::TextField* AverageTimeGuestimator = nullptr;
    engine::Toggle* EncouragementToggle = nullptr;
    engine::Toggle* PositiveEncouragementToggle = nullptr;
    engine::Toggle* NegativeEncouragementToggle = nullptr;

  private:
    bool pos = false;

  public:
    engine::Label* PushupsText = nullptr;
    engine::Label* PushupTimer = nullptr;  // bound, not used by the code

  private:
    std::int32_t Countdown = 0;

  public:
    platform::SoundClip CountTimerSound;

  private:
    float Timer = 0;  // declared, not used by the code

  public:
    engine::Label* TimerText = nullptr;
    // The session's sounds, each named in the scene: the three metronome phases, a free-mode
    // count (plain, or the one that goes with ticks) and the metronome tick.
    platform::SoundClip DownSound;
    platform::SoundClip HoldSound;
    platform::SoundClip UpSound;
    platform::SoundClip CountSound;
    platform::SoundClip TickSound;
    platform::SoundClip CountWithTicksSound;
    engine::Label* PushupCounterText = nullptr;
    std::int32_t PushupCounter = 0;
    engine::Button* EndSessionButton = nullptr;
    engine::TextField* PushupInputField = nullptr;
    engine::Label* ElapsedTimeText = nullptr;
    engine::Label* AverageTimeText = nullptr;
    engine::TextField* ManualInputField = nullptr;

  private:
    std::unique_ptr<platform::BannerAd> bannerView;
    std::unique_ptr<platform::BannerAd> retiredBanner;  // kept alive through its own event
    double bannerRetryDelay = 1.0;                      // seconds before the next banner retry
    std::unique_ptr<platform::FullScreenAd> rewardedAd;

  public:
    engine::Image* TodayPic = nullptr;
    engine::Label* TodayPhotoHint = nullptr;  // the invitation over the photo until there is one
    engine::Button* RemoveWatermarkButton = nullptr;
    engine::Widget* WaterMarkText = nullptr;

  private:
    std::unique_ptr<platform::FullScreenAd> interstitial;

  public:
    engine::Image* PushupTimerImage = nullptr;
    std::vector<engine::PicturePtr> perfectpushupSprites;
    engine::Slider* MetronomeSlider = nullptr;
    engine::TextField* GoalField = nullptr;
    engine::Toggle* StreakAtGoalToggle = nullptr;
    engine::Widget* UndoBar = nullptr;
    engine::Label* UndoText = nullptr;

  private:
    core::LocalDateTime TimerStartTime;
    core::LocalDateTime TimerEndTime;  // the wall time the entry line records
    // The stopwatch and the session's length run on the monotonic clock, so a wall-clock step
    // (a time-zone change, a clock set by the network) does not change them.
    double timerStartSeconds = 0;
    double timerEndSeconds = 0;
    [[nodiscard]] core::TimeSpan sessionLength() const {
        return core::TimeSpan::fromSeconds(timerEndSeconds - timerStartSeconds);
    }
    float f = 0;
    float averageTime = 0;

    // The advertisement units: settings of the build, given by the scene as texts.
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;

    // --- Private steps ---
    void initializeAds();
    void RequestBanner();
    engine::Routine requestBannerAfter(double seconds);
    void DoRewardedAdStuff();
    void RequestInterstitial();
    void showInterstitialIfLoaded();

    void CrunchPUtime();
    void openToday();
    void restoreTempoSettings();
    void restoreModes();
    void setTickLabel(const std::string& text);

    void StartCountdown();
    void StartTimer();
    void metronomethingyGo();
    void SayDown();
    void DownFill();
    void SayHold();
    void SayUp();
    void IncrementPushupCounter();
    void MetronomeTick();
    void updateAverage();
    [[nodiscard]] std::int64_t countFieldValue();

    void NewEntry(const std::string& path, std::int32_t total);
    void refreshHomeTexts();
    void restoreGoal();
    // Shows the undo bar for the entry just written to `path`; `totalBefore` is the day's total
    // before it.
    void offerUndo(const std::string& path, std::int32_t totalBefore, const std::string& countText);
    std::string undoPath;                // empty: nothing to undo
    std::vector<std::string> undoLines;  // the log as the recording left it
    std::int32_t undoTotalBefore = 0;
    std::uint64_t undoOffer = 0;  // counts the offers, so an old one's timer leaves a new bar
    engine::Routine hideUndoAfter(std::uint64_t offer);
    std::int32_t dailyGoal = core::kDailyGoal;
    bool restoringGoal = false;  // the toggle is set from the store, not by the user

    // --- Saying what went wrong (app/daily_log/main_feedback.cpp) ---
    // One toast for the user and one line for the log.
    void say(const std::string& toast, const std::string& logLine) const;
    // "<what> (<the OS's reason>)" as the toast, with the whole error in the log.
    void sayFailure(const std::string& what, const std::exception& e) const;
    // Says why a count was not recorded and ends the handler: the scene's actions after it
    // (leaving the view) do not run, so the count stays in its field to try again.
    [[noreturn]] void refuseRecording(const std::string& toast, const std::string& detail) const;
    // The count a field holds, or a hint under the field and a refusal when it is not one.
    [[nodiscard]] std::int32_t countIn(engine::TextField& field) const;
    // A DayLog's total; a line 1 that is not a whole number is recounted from the entries and
    // said once.
    [[nodiscard]] std::int32_t readDayTotal(const std::string& path) const;
    // Writes the entry and the new total; refuses, with nothing changed, when it cannot.
    void writeEntry(const std::string& path, std::int32_t total, const std::string& countText,
                    const core::LocalDateTime& moment) const;
    // A preference the app can live without (the count is already saved): said, not fatal.
    // False when it failed.
    bool storeOptional(const std::string& failure, const std::function<void()>& store) const;

    [[nodiscard]] std::string todayKey() const;
    [[nodiscard]] std::string dayLogPathOf(const std::string& dayKey) const;
    [[nodiscard]] const engine::PicturePtr& sprite(std::size_t index) const;
};

}  // namespace pm::app
