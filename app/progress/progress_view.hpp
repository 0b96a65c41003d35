#pragma once
// Progress: the chart of daily totals over the last 30, 90 or 365 days (days without a DayLog
// are gaps), the goal as a line, the current and best streaks and the best day; and the
// time-lapse of every daily photo as a GIF in the gallery folder. It reads the DayLogs and
// photos afresh each time its view opens and writes nothing but the GIF.

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/progress/time_lapse_player.hpp"
#include "core/progress_days.hpp"
#include "engine/controller.hpp"
#include "engine/widgets.hpp"

namespace pm::app {

class Progress final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    // The view was shown: the chart from the files as they are now.
    void onEnable() override;
    // Leaving the view stops the time-lapse playing and lets go of its file.
    void onDisable() override;

    // Rebuilds the chart for the window the drop-down names.
    void PopulateChart();
    void OnWindowChanged();
    // Starts the time-lapse (one photo per drawn frame); the button waits until it ends.
    void MakeTimeLapse();
    // Offers the last time-lapse written in this run through the share sheet.
    void ShareTimeLapse();
    // The player over the chart: a tap on its picture plays or pauses; ShowChart puts it away.
    void ToggleTimeLapsePlay();
    void ShowChart();

    engine::Dropdown* WindowDropdown = nullptr;
    engine::Widget* Bars = nullptr;           // holds one copy of BarTemplate per day
    engine::Image* BarTemplate = nullptr;     // hidden; its fill is the day's share of the scale
    engine::Image* GoalLine = nullptr;
    engine::Label* GoalText = nullptr;
    engine::Label* FirstDateText = nullptr;
    engine::Label* LastDateText = nullptr;
    engine::Label* WindowTotalText = nullptr;
    engine::Label* CurrentStreakText = nullptr;
    engine::Label* BestStreakText = nullptr;
    engine::Label* BestDayText = nullptr;
    engine::Label* NoticeText = nullptr;      // days left out because their file is damaged
    engine::Button* TimeLapseButton = nullptr;
    engine::Button* ShareButton = nullptr;
    engine::Image* TimeLapseBar = nullptr;    // fill = frames done / frames in all
    engine::Label* TimeLapseText = nullptr;
    engine::Widget* TimeLapsePanel = nullptr;    // the player, over the chart
    engine::Image* TimeLapsePicture = nullptr;   // the frame being shown
    engine::Label* TimeLapsePlayText = nullptr;  // playing, paused or cannot be played
    std::vector<std::int32_t> WindowDays;     // the drop-down's options, in days

  private:
    engine::Routine timeLapse();
    void layOutBars(const core::ProgressSummary& summary, double scale, std::int32_t goal);
    [[nodiscard]] std::string daysText(int days) const;
    [[nodiscard]] std::string dateText(core::DayNumber day) const;

    void openPlayer(bool play);
    void stopPlayer();
    void showTimeLapseFrame();
    void setPlaying(bool playing);
    void playFailed(const std::exception& e);

    std::optional<std::filesystem::path> lastTimeLapse_;
    TimeLapsePlayer player_;
    bool playing_ = false;
    bool making_ = false;
};

}  // namespace pm::app
