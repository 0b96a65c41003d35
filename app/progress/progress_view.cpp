/*
 * Draws a chart and figures of the daily totals, and makes, plays and shares a GIF of the day
 * photos. The chart is worked out afresh from the day logs when the view is enabled or the window
 * changes. The GIF is made by a coroutine, with making_ barring a second run; its path lands in
 * lastTimeLapse_, from which the player opens it and the share button sends it. Playing is a chain
 * of scheduled steps: showTimeLapseFrame shows a frame and schedules itself again while playing_
 * is set.
 */
#include "app/progress/progress_view.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "app/daily_log/goal_prefs.hpp"
#include "app/history/show_toast.hpp"
#include "app/over_app/share_request.hpp"
#include "app/progress/time_lapse.hpp"
#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"
#include "engine/scene.hpp"

namespace pm::app {

namespace {
// Room above the highest bar or the goal, whichever is higher.
constexpr double kHeadroom = 1.1;
}  // namespace

void Progress::describe(engine::Description& d) {
    d.bind("WindowDropdown", WindowDropdown);
    d.bind("Bars", Bars);
    d.bind("BarTemplate", BarTemplate);
    d.bind("GoalLine", GoalLine);
    d.bind("GoalText", GoalText);
    d.bind("FirstDateText", FirstDateText);
    d.bind("LastDateText", LastDateText);
    d.bind("WindowTotalText", WindowTotalText);
    d.bind("CurrentStreakText", CurrentStreakText);
    d.bind("BestStreakText", BestStreakText);
    d.bind("BestDayText", BestDayText);
    d.bind("NoticeText", NoticeText);
    d.bind("TimeLapseButton", TimeLapseButton);
    d.bind("ShareButton", ShareButton);
    d.bind("TimeLapseBar", TimeLapseBar);
    d.bind("TimeLapseText", TimeLapseText);
    d.bind("TimeLapsePanel", TimeLapsePanel);
    d.bind("TimeLapsePicture", TimeLapsePicture);
    d.bind("TimeLapsePlayText", TimeLapsePlayText);
    d.integers("WindowDays", WindowDays);
    d.handler("PopulateChart", [this] { PopulateChart(); });
    d.handler("OnWindowChanged", [this] { OnWindowChanged(); });
    d.handler("MakeTimeLapse", [this] { MakeTimeLapse(); });
    d.handler("ShareTimeLapse", [this] { ShareTimeLapse(); });
    d.handler("ToggleTimeLapsePlay", [this] { ToggleTimeLapsePlay(); });
    d.handler("ShowChart", [this] { ShowChart(); });
    d.step("showTimeLapseFrame", [this] { showTimeLapseFrame(); });
}

void Progress::onEnable() {
    // A time-lapse under way keeps running while the view is away; its buttons wait for it.
    ShareButton->setInteractable(!making_ && lastTimeLapse_.has_value());
    TimeLapseButton->setInteractable(!making_);
    PopulateChart();
    // The time-lapse made in this run waits over the chart on its first frame.
    TimeLapsePanel->setShown(!making_ && lastTimeLapse_.has_value());
    // Opened paused: showTimeLapseFrame still draws one frame, but with playing_ false it
    // schedules no further one.
    if (TimeLapsePanel->shown()) openPlayer(false);
}

void Progress::onDisable() {
    stopPlayer();
}

void Progress::OnWindowChanged() {
    PopulateChart();
}

// The count is used twice: as a number it picks the singular or plural wording, as formatted text
// it fills {n}.
std::string Progress::daysText(int days) const {
    return core::fillIn(services().tr("{n} day", "{n} days", static_cast<std::uint64_t>(days)),
                        {{"n", services().culture->formatInt(days)}});
}

std::string Progress::dateText(core::DayNumber day) const {
    return services().culture->shortDate(core::dateOfDayNumber(day));
}

void Progress::PopulateChart() {
    const auto& s = services();
    const auto& culture = *s.culture;
    // A negative dropdown value is taken as the first entry. WindowDays needs an entry for each
    // choice of the dropdown, since at() refuses an index past its end.
    const int windowDays =
        WindowDays.at(static_cast<std::size_t>(std::max(WindowDropdown->value(), 0)));
    const core::DayNumber today = core::dayNumberOf(s.clock->localNow());

    core::DailyTotals days;
    try {
        days = core::readDailyTotals(core::dataFolderPath(s.paths.dataRoot.string()), culture);
    } catch (const std::exception& e) {
        // The chart is drawn empty rather than left showing an older state as if current.
        ShowToast(*s.bridge, core::fillIn(s.tr("The day logs could not be read ({reason})"),
                                          {{"reason", core::reasonOf(e)}}));
        s.log->log(std::string("progress: ") + e.what());
    }
    const std::int32_t goal = storedDailyGoal(*s.prefs);
    const core::ProgressSummary summary = core::summarise(
        days, today, windowDays, core::streakMinimumOf(goal, storedStreakAtGoal(*s.prefs)));
    // The total that a bar of full height would stand for. With a goal of 50 and a highest day of
    // 80 it is 80 * 1.1 = 88, so that day's bar fills 80 / 88, about 0.91 of the height.
    // layOutBars divides by it, so it must be above zero, which a goal above zero ensures.
    const double scale = std::max<double>(goal, summary.windowMax) * kHeadroom;
    layOutBars(summary, scale, goal);

    const auto grouped = [&](std::int64_t v) {
        return v == 0 ? culture.formatInt(0) : culture.formatGrouped(v);
    };
    std::int64_t windowTotal = 0;
    // A day with no total adds 0 here; layOutBars hides its bar.
    for (const auto& total : summary.window) windowTotal += total.value_or(0);
    WindowTotalText->setText(core::fillIn(
        s.tr("{total} pushups in the last {n} day", "{total} pushups in the last {n} days",
             static_cast<std::uint64_t>(windowDays)),
        {{"total", grouped(windowTotal)}, {"n", culture.formatInt(windowDays)}}));
    FirstDateText->setText(dateText(summary.firstDay));
    LastDateText->setText(dateText(today));
    CurrentStreakText->setText(
        core::fillIn(s.tr("Current streak: {days}"), {{"days", daysText(summary.currentStreak)}}));
    BestStreakText->setText(
        core::fillIn(s.tr("Best streak: {days}"), {{"days", daysText(summary.bestStreak)}}));
    BestDayText->setText(summary.bestDay ? core::fillIn(s.tr("Best day: {total} on {date}"),
                                                        {{"total", grouped(summary.bestDay->total)},
                                                         {"date", dateText(summary.bestDay->day)}})
                                         : s.tr("Best day: none yet"));
    const auto bad = days.unreadable.size();
    NoticeText->setText(
        bad == 0 ? ""
                 : core::fillIn(s.tr("{n} day could not be read and is left out",
                                     "{n} days could not be read and are left out", bad),
                                {{"n", culture.formatInt(static_cast<std::int64_t>(bad))}}));
    if (bad) s.log->log("progress: unreadable day logs left out: " + std::to_string(bad));
}

// Child i of Bars shows window[i]. Sizes are set on each call, so the bars follow the current size
// of Bars even when none is made again. The loop that empties Bars relies on destroy taking the
// child out at once, since it runs until childCount is zero.
void Progress::layOutBars(const core::ProgressSummary& summary, double scale, std::int32_t goal) {
    auto& sc = scene();
    const std::size_t n = summary.window.size();
    // The bars are made again only when the window's length changes.
    if (Bars->childCount() != n) {
        while (Bars->childCount()) sc.destroy(Bars->child(Bars->childCount() - 1));
        for (std::size_t i = 0; i < n; ++i) {
            auto& bar = sc.instantiate(*BarTemplate, *Bars);
            bar.setName("Bar" + std::to_string(i));
        }
    }
    const float width = Bars->rect.w;
    const float height = Bars->rect.h;
    // With Bars 360 wide, a window of 30 days gives slots of 12 and bars of 9, with 1.5 free on
    // either side; 365 days give slots just under 1, which the bars fill whole.
    const float slot = width / static_cast<float>(n);
    // A narrow slot gives its whole width to the bar; a wide one keeps a gap between bars.
    const float barWidth = slot >= 4 ? slot * 0.75f : slot;
    for (std::size_t i = 0; i < n; ++i) {
        // The cast is unchecked, so BarTemplate must be an Image and Bars may hold nothing but its
        // copies.
        auto& bar = static_cast<engine::Image&>(Bars->child(i));
        bar.rect = {slot * static_cast<float>(i) + (slot - barWidth) / 2, 0, barWidth, height};
        const auto& total = summary.window[i];
        bar.setShown(total.has_value());
        // A negative total is drawn as an empty bar, not as a negative fill.
        bar.setFillAmount(total ? static_cast<float>(std::max(*total, 0) / scale) : 0.0f);
    }
    // y grows downwards, hence 1 minus the goal's share: with a goal of 50, a scale of 88 and a
    // height of 200 the line lies about 86 below the top of Bars. Bars->rect.y is added because
    // the line is placed in the coordinates Bars itself is placed in, not inside it.
    const float goalY = Bars->rect.y + height * static_cast<float>(1.0 - goal / scale);
    GoalLine->rect.y = goalY - GoalLine->rect.h / 2;
    // The legend stays at the top: beside the line it would cover the bars that pass the goal.
    GoalText->setText(
        core::fillIn(services().tr("Goal {n}"), {{"n", services().culture->formatGrouped(goal)}}));
}

// making_ is set before the routine starts, so a second press returns at once. The buttons
// disabled here come back through the routine's finish lambda; an exit that skipped it would leave
// them off and making_ set.
void Progress::MakeTimeLapse() {
    if (making_) return;
    making_ = true;
    stopPlayer();
    TimeLapsePanel->setShown(false);
    TimeLapseButton->setInteractable(false);
    ShareButton->setInteractable(false);
    startRoutine(timeLapse());
}

// Each wait for the end of the frame hands control back to the frame loop, so the bar and text
// just set can be drawn before the next slow step. The photos are read twice, once for the colours
// and once for the frames, which lets this routine hold the pixels of one photo at a time instead
// of all of them.
engine::Routine Progress::timeLapse() {
    const auto& s = services();
    // lastTimeLapse_ is read when this is called, so after a failed run the share button comes
    // back if an earlier time-lapse exists.
    const auto finish = [this](const std::string& text) {
        making_ = false;
        TimeLapseButton->setInteractable(true);
        ShareButton->setInteractable(lastTimeLapse_.has_value());
        TimeLapseText->setText(text);
    };
    std::vector<DailyPhoto> photos;
    try {
        photos = listDailyPhotos(core::picsFolderPath(s.paths.dataRoot.string()));
    } catch (const std::exception& e) {
        s.log->log(std::string("time-lapse: ") + e.what());
        ShowToast(*s.bridge,
                  core::fillIn(
                      s.tr("The time-lapse was not made: the photos could not be read ({reason})"),
                      {{"reason", core::reasonOf(e)}}));
        finish("");
        co_return;
    }
    if (photos.empty()) {
        ShowToast(*s.bridge, s.tr("No daily photos yet: take one from the home screen first"));
        finish("");
        co_return;
    }

    // Two passes over the photos with the choice of colours between them; the bar gives each
    // pass just under half of its length.
    constexpr float kPassShare = 0.45f;
    const auto count = static_cast<float>(photos.size());
    const auto of = [&](std::size_t i) {
        return core::fillIn(
            s.tr("{done} of {all}"),
            {{"done", s.culture->formatInt(static_cast<std::int64_t>(i + 1))},
             {"all", s.culture->formatInt(static_cast<std::int64_t>(photos.size()))}});
    };
    // A photo as the builder takes it; throws when it cannot be read.
    std::vector<std::uint8_t> pixels;
    // The result points into pixels, which the next call replaces, so a photo must be used up
    // before another is loaded.
    const auto load = [&](const DailyPhoto& photo) {
        auto texture = s.images->decodePng(core::readAllBytes(photo.file));
        const auto date = core::dateOfDayNumber(photo.day);
        TimeLapsePhoto p;
        p.width = texture.width;
        p.height = texture.height;
        // Moved out of the local texture, whose bytes would be gone when this call returns,
        // leaving p.rgba dangling.
        pixels = std::move(texture.rgba);
        p.rgba = pixels.data();
        p.rotationDegrees = s.prefs->getFloat(core::photoRotationKey(photo.dayKey));
        p.dateText = s.culture->shortDate(date);
        // Ten characters cover the year, month and day of an ISO date and cut off a time that may
        // follow.
        p.fallbackDateText = date.toIsoString().substr(0, 10);
        return p;
    };

    TimeLapseBuilder builder;
    // Carries the outcome of the first pass to the second, which skips a photo whose colours were
    // not counted.
    std::vector<bool> readable(photos.size(), false);
    TimeLapseBar->setShown(true);
    for (std::size_t i = 0; i < photos.size(); ++i) {
        // Shows the work done before this photo: for the third of four (i = 2) it is 0.45 * 2 / 4
        // = 0.225.
        TimeLapseBar->setFillAmount(kPassShare * static_cast<float>(i) / count);
        TimeLapseText->setText(core::fillIn(s.tr("Colours of photo {i}"), {{"i", of(i)}}));
        co_await engine::WaitForEndOfFrame{};
        try {
            builder.addToPalette(load(photos[i]));
            // Marked after both calls have returned, so a throw from either leaves the photo out
            // of the second pass.
            readable[i] = true;
        } catch (const std::exception& e) {
            // One damaged photo costs its frame, not the whole time-lapse.
            s.log->log("time-lapse: photo " + photos[i].file.string() + " left out: " + e.what());
        }
    }
    if (builder.photosInPalette() == 0) {
        TimeLapseBar->setShown(false);
        ShowToast(*s.bridge, s.tr("The time-lapse was not made: none of the photos could be read"));
        finish("");
        co_return;
    }
    TimeLapseText->setText(s.tr("Choosing the colours..."));
    // Each call does a part of the work and returns true once the choice is made. The bar moves
    // from 0.45 to 0.5 meanwhile: a paletteProgress of 0.6 puts it at 0.45 + 0.05 * 0.6 = 0.48.
    while (!builder.choosePalette()) {
        TimeLapseBar->setFillAmount(kPassShare + (0.5f - kPassShare) * builder.paletteProgress());
        co_await engine::WaitForEndOfFrame{};
    }

    std::size_t skipped = 0;
    std::filesystem::path path;
    try {
        // A folder that already exists is no error. One that cannot be made throws to the catch
        // below, which gives up this run and leaves lastTimeLapse_ on the earlier file, if there
        // is one.
        std::filesystem::create_directories(s.paths.gallery);
        path = timeLapsePath(s.paths.gallery, s.clock->localNow());
        builder.begin(path);
        for (std::size_t i = 0; i < photos.size(); ++i) {
            if (!readable[i]) {
                ++skipped;
                continue;
            }
            // The second pass starts from the middle: the third of four photos puts the bar at 0.5
            // + 0.225 = 0.725, and the end of the pass at 0.95.
            TimeLapseBar->setFillAmount(0.5f + kPassShare * static_cast<float>(i) / count);
            TimeLapseText->setText(core::fillIn(s.tr("Frame {i}"), {{"i", of(i)}}));
            co_await engine::WaitForEndOfFrame{};
            std::optional<TimeLapsePhoto> photo;
            try {
                photo = load(photos[i]);
            } catch (const std::exception& e) {
                // Changed or gone since the first pass: its frame is left out.
                ++skipped;
                s.log->log("time-lapse: photo " + photos[i].file.string() +
                           " left out: " + e.what());
                continue;
            }
            // Outside the inner try: an exception here ends the whole time-lapse, while one from
            // load costs a single frame. The pixels are still those of the load just above.
            builder.addFrame(*photo);
        }
        TimeLapseBar->setFillAmount(0.5f + kPassShare);
        TimeLapseText->setText(s.tr("Writing the GIF..."));
        co_await engine::WaitForEndOfFrame{};
        // Reached with no frames when each photo that passed the first time failed to load the
        // second time. The throw goes to the catch below, so builder.finish() is not called on a
        // GIF without frames.
        if (builder.frameCount() == 0) throw std::runtime_error("none of the photos could be read");
        builder.finish();
    } catch (const std::exception& e) {
        TimeLapseBar->setShown(false);
        s.log->log(std::string("time-lapse not written: ") + e.what());
        ShowToast(*s.bridge, core::fillIn(s.tr("The time-lapse was not saved ({reason})"),
                                          {{"reason", core::reasonOf(e)}}));
        finish("");
        co_return;
    }
    TimeLapseBar->setShown(false);
    const std::size_t frames = builder.frameCount();
    // Set only after builder.finish() has returned, so it names a completed file, and before the
    // finish lambda, which reads it to enable the share button.
    lastTimeLapse_ = path;
    s.log->log("time-lapse written to " + path.string() + " (" + std::to_string(frames) +
               " frames)");
    std::string text = core::fillIn(s.tr("Time-lapse saved as {path}"), {{"path", path.string()}});
    if (skipped)
        text += core::fillIn(
            s.tr(" ({n} photo could not be read)", " ({n} photos could not be read)", skipped),
            {{"n", std::to_string(skipped)}});
    ShowToast(*s.bridge, text);
    finish(core::fillIn(s.tr("{n} frame", "{n} frames", frames),
                        {{"n", s.culture->formatInt(static_cast<std::int64_t>(frames))}}));
    // Only while the view is shown: leaving it stopped playing.
    if (enabled()) {
        // Shown before the player opens, so that if opening fails the panel is there to carry the
        // message playFailed writes.
        TimeLapsePanel->setShown(true);
        openPlayer(true);
    }
}

void Progress::ShareTimeLapse() {
    const auto& s = services();
    // The file may have been removed since it was made, so having its path is not enough.
    if (!lastTimeLapse_ || !std::filesystem::exists(*lastTimeLapse_)) {
        ShowToast(*s.bridge, s.tr("Make a time-lapse first"));
        return;
    }
    // The same subject, text and link as a shared comparison.
    s.share->share(shareRequestFor(s, *lastTimeLapse_));
}

void Progress::ToggleTimeLapsePlay() {
    if (!player_.isOpen()) {
        openPlayer(true);  // after damage: tried afresh, in case the file was made whole again
        return;
    }
    // Pausing leaves the player open, so playing resumes where it stopped. setPlaying cancels the
    // pending step, hence the direct call after it, which shows the next frame at once and starts
    // the chain again.
    setPlaying(!playing_);
    if (playing_) showTimeLapseFrame();
}

void Progress::ShowChart() {
    stopPlayer();
    TimeLapsePanel->setShown(false);
}

void Progress::openPlayer(bool play) {
    // Also closes a player that is already open and cancels its pending step, so no step of the
    // old playback runs into the new one.
    stopPlayer();
    if (!lastTimeLapse_) return;
    try {
        player_.open(*lastTimeLapse_);
    } catch (const std::exception& e) {
        playFailed(e);
        return;
    }
    // Assigned once for each opening; showTimeLapseFrame does not assign it again, so showNext has
    // to draw into this same picture.
    TimeLapsePicture->picture = player_.picture();
    // Comes before the first frame is shown: showTimeLapseFrame reads playing_ to decide whether
    // to schedule another, and the cancel in setPlaying would remove a step scheduled earlier.
    setPlaying(play);
    showTimeLapseFrame();
}

void Progress::stopPlayer() {
    setPlaying(false);
    player_.close();
}

void Progress::setPlaying(bool playing) {
    playing_ = playing;
    // Keeps at most one step pending. Without this, a pause and a quick resume would leave the old
    // step waiting beside the new one, and the two chains would advance the frames too fast.
    cancel("showTimeLapseFrame");
    TimeLapsePlayText->setText(playing ? services().tr("Tap the picture to pause")
                                       : services().tr("Paused: tap the picture to play"));
}

void Progress::playFailed(const std::exception& e) {
    const auto& s = services();
    s.log->log(std::string("time-lapse cannot be played: ") + e.what());
    ShowToast(*s.bridge, core::fillIn(s.tr("The time-lapse cannot be played ({reason})"),
                                      {{"reason", core::reasonOf(e)}}));
    TimeLapsePlayText->setText(s.tr("This time-lapse cannot be played"));
}

void Progress::showTimeLapseFrame() {
    // A step that finds the player closed ends the chain here, since nothing is scheduled.
    if (!player_.isOpen()) return;
    double delay = 0;
    try {
        delay = player_.showNext();
    } catch (const std::exception& e) {
        // The picture keeps the last good frame; the player is closed and can be tried again.
        setPlaying(false);
        // Follows setPlaying, which writes the paused text; the other order would cover the
        // failure message.
        playFailed(e);
        return;
    }
    // The delay is the one showNext gave for the frame just shown, so each frame stays up for its
    // own time.
    if (playing_) schedule("showTimeLapseFrame", delay);
}

}  // namespace pm::app
