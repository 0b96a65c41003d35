/*
 * Ties Main to its scene by name. The engine calls describe with a Description, which receives the
 * fields to fill and, for handlers and steps, lambdas that call back into this object. The fields
 * have to be filled before start runs, since it uses widgets such as TodayText at once. The
 * lambdas hold this, so they must not be called after the Main they came from is gone; Main cannot
 * be copied, so no copy can carry lambdas that point at another object.
 */
#include "app/daily_log/main.hpp"

namespace pm::app {

// Construction does no work: widget pointers stay null and totals 0, as main.hpp initialises them,
// until describe and start have run.
Main::Main() = default;
Main::~Main() = default;

void Main::describe(engine::Description& d) {
    using engine::Need;
    // A binding without Need::Optional is one the code uses without a null test: refreshHomeTexts,
    // for example, writes to CurrentPUsText and GoalText directly. Before making one optional, add
    // a test at each use.
    d.bind("TodayText", TodayText);
    d.bind("CurrentPUsText", CurrentPUsText);
    d.bind("GoalText", GoalText);
    d.bind("musicToggle", musicToggle, Need::Optional);
    d.bind("MetronomeToggle", MetronomeToggle);
    d.bind("MetronomeTickerToggle", MetronomeTickerToggle);
    d.bind("DownField", DownField);
    d.bind("UpField", UpField);
    d.bind("PauseField", PauseField);
    d.bind("AverageTimeGuestimator", AverageTimeGuestimator);
    d.bind("EncouragementToggle", EncouragementToggle);
    d.bind("PositiveEncouragementToggle", PositiveEncouragementToggle);
    d.bind("NegativeEncouragementToggle", NegativeEncouragementToggle);
    d.bind("PushupsText", PushupsText);
    d.bind("PushupTimer", PushupTimer, Need::Optional);
    d.bind("TimerText", TimerText);
    d.bind("PushupCounterText", PushupCounterText);
    d.bind("EndSessionButton", EndSessionButton);
    d.bind("PushupInputField", PushupInputField);
    d.bind("ElapsedTimeText", ElapsedTimeText);
    d.bind("AverageTimeText", AverageTimeText);
    d.bind("ManualInputField", ManualInputField);
    d.bind("TodayPic", TodayPic);
    // UpdateTodayPic tests this pointer before hiding the hint, so a scene without the hint still
    // shows the photo.
    d.bind("TodayPhotoHint", TodayPhotoHint, engine::Need::Optional);
    d.bind("RemoveWatermarkButton", RemoveWatermarkButton);
    d.bind("WaterMarkText", WaterMarkText);
    d.bind("PushupTimerImage", PushupTimerImage);
    d.bind("MetronomeSlider", MetronomeSlider);
    // restoreGoal tests both goal widgets and skips a missing one. OnGoalChange and
    // OnStreakAtGoalToggle use theirs untested, so a scene that names either handler must also
    // have its widget.
    d.bind("GoalField", GoalField, Need::Optional);
    d.bind("StreakAtGoalToggle", StreakAtGoalToggle, Need::Optional);
    d.bind("UndoBar", UndoBar, Need::Optional);
    d.bind("UndoText", UndoText, Need::Optional);

    d.sound("CountTimerSound", CountTimerSound);
    d.sound("DownSound", DownSound);
    d.sound("HoldSound", HoldSound);
    d.sound("UpSound", UpSound);
    d.sound("CountSound", CountSound);
    d.sound("TickSound", TickSound);
    d.sound("CountWithTicksSound", CountWithTicksSound);
    d.pictures("perfectpushupSprites", perfectpushupSprites);
    // These keys begin with a capital while the fields do not; the scene has to use the key's
    // spelling. start requests the advertisements before it restores the home screen, so the texts
    // must be set by then.
    d.text("BannerUnitId", bannerUnitId);
    d.text("InterstitialUnitId", interstitialUnitId);
    d.text("RewardedUnitId", rewardedUnitId);

    // OnStatsButton and OnMusicToggle have empty bodies; registering them lets a scene action name
    // them without any effect in Main.
    d.handler("OnStatsButton", [this] { OnStatsButton(); });
    d.handler("OnMusicToggle", [this] { OnMusicToggle(); });
    d.handler("UpdateTodayPic", [this] { UpdateTodayPic(); });
    // The text comes from the scene and is passed on without translation, unlike those of
    // StayTuned and ExecuteThePerfectPushup, which look theirs up first.
    d.handlerWithText("showToast", [this](const std::string& s) { showToast(s); });
    d.handler("StayTuned", [this] { StayTuned(); });
    d.handler("ExecuteThePerfectPushup", [this] { ExecuteThePerfectPushup(); });

    d.handler("OnMetronomeToggle", [this] { OnMetronomeToggle(); });
    d.handler("onUpChange", [this] { onUpChange(); });
    d.handler("onDownChange", [this] { onDownChange(); });
    d.handler("onPauseChange", [this] { onPauseChange(); });
    d.handler("onGuesstimatorChange", [this] { onGuesstimatorChange(); });
    d.handler("OnEncouragementToggle", [this] { OnEncouragementToggle(); });
    d.handler("OnMetronomeTickerToggleChange", [this] { OnMetronomeTickerToggleChange(); });
    d.handler("OnPosNegToggle", [this] { OnPosNegToggle(); });

    d.handler("onDoPushupsButton", [this] { onDoPushupsButton(); });
    d.handler("OnChangePushupText", [this] { OnChangePushupText(); });
    d.handler("OnEndSession", [this] { OnEndSession(); });
    d.handler("OnCancelSession", [this] { OnCancelSession(); });
    d.handler("IncrementPushupsManually", [this] { IncrementPushupsManually(); });
    d.handler("DecrementPushupsManually", [this] { DecrementPushupsManually(); });

    // Let exceptions pass through these lambdas: a refused count leaves SubmitStats or
    // onSubmitManual by a throw, and catching it here would let the scene's next actions run as if
    // the count were saved.
    d.handler("SubmitStats", [this] { SubmitStats(); });
    // Corrects the field after a change: 1200 becomes 1000 and -5 becomes 0, while 25 is left
    // alone.
    d.handler("onManualChanged", [this] { onManualChanged(); });
    d.handler("onSubmitManual", [this] { onSubmitManual(); });
    d.handler("OnGoalChange", [this] { OnGoalChange(); });
    d.handler("UndoLastEntry", [this] { UndoLastEntry(); });
    d.handler("HideUndo", [this] { HideUndo(); });
    // Setting the toggle from code can also lead here, so restoreGoal and the handler's own
    // rollback raise restoringGoal around setIsOn; without it a value just read from the store
    // would be written back.
    d.handler("OnStreakAtGoalToggle", [this] { OnStreakAtGoalToggle(); });

    d.handler("UserChoseToWatchAd", [this] { UserChoseToWatchAd(); });
    d.handler("HandleOnAdLoaded", [this] { HandleOnAdLoaded(); });
    d.handler("HandleOnAdFailedToLoad", [this] { HandleOnAdFailedToLoad(); });
    d.handler("HandleRewardedAdLoaded", [this] { HandleRewardedAdLoaded(); });
    d.handler("HandleRewardedAdFailedToLoad", [this] { HandleRewardedAdFailedToLoad(); });
    d.handler("HandleRewardedAdOpening", [this] { HandleRewardedAdOpening(); });
    d.handler("HandleRewardedAdFailedToShow", [this] { HandleRewardedAdFailedToShow(); });
    d.handler("HandleRewardedAdClosed", [this] { HandleRewardedAdClosed(); });
    d.handler("HandleUserEarnedReward", [this] { HandleUserEarnedReward(); });

    // The Scheduler calls these by the names the session runner schedules and cancels.
    d.step("StartCountdown", [this] { StartCountdown(); });
    // The steps are private members, which these lambdas may call because they are written inside
    // Main. The compiler checks the call but not the quoted name, so rename a step here and where
    // it is scheduled or cancelled together.
    d.step("StartTimer", [this] { StartTimer(); });
    d.step("metronomethingyGo", [this] { metronomethingyGo(); });
    d.step("SayDown", [this] { SayDown(); });
    d.step("DownFill", [this] { DownFill(); });
    d.step("SayHold", [this] { SayHold(); });
    d.step("SayUp", [this] { SayUp(); });
    d.step("IncrementPushupCounter", [this] { IncrementPushupCounter(); });
    d.step("MetronomeTick", [this] { MetronomeTick(); });

}

}  // namespace pm::app
