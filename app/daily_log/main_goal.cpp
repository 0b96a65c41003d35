// The user's own daily goal and whether streaks count only the days that reach it. Both are set
// in About; the home texts follow at once, the progress chart the next time it opens.
#include <algorithm>
#include <string>

#include "app/daily_log/goal_prefs.hpp"
#include "app/daily_log/main.hpp"
#include "core/daily_goal.hpp"

namespace pm::app {

void Main::restoreGoal() {
    const auto& s = services();
    dailyGoal = storedDailyGoal(*s.prefs);
    if (GoalField) GoalField->setText(s.culture->formatInt(dailyGoal));
    if (StreakAtGoalToggle) {
        restoringGoal = true;
        StreakAtGoalToggle->setIsOn(storedStreakAtGoal(*s.prefs));
        restoringGoal = false;
    }
}

void Main::settingsRestored() {
    restoreGoal();
    refreshHomeTexts();
}

void Main::OnGoalChange() {
    const auto& s = services();
    std::int32_t goal = 0;
    try {
        goal = s.culture->parseInt(GoalField->text());
        GoalField->hint.clear();
    } catch (const core::FormatError&) {
        GoalField->hint = core::fillIn(s.tr("Type a whole number, e.g. {example}"),
                                       {{"example", s.culture->formatInt(core::kDailyGoal)}});
        throw;
    }
    goal = std::clamp(goal, core::kMinDailyGoal, core::kMaxDailyGoal);
    if (goal != dailyGoal) {
        if (!storeOptional(core::translatable("The daily goal was not stored"),
                           [&] { s.prefs->setInt(std::string(core::kDailyGoalKey), goal); }))
            goal = dailyGoal;  // the field shows the goal still in force
        dailyGoal = goal;
        refreshHomeTexts();
    }
    GoalField->setText(s.culture->formatInt(goal));
}

void Main::OnStreakAtGoalToggle() {
    if (restoringGoal) return;
    const bool on = StreakAtGoalToggle->isOn();
    if (storeOptional(core::translatable("The streak setting was not stored"), [&] {
            services().prefs->setInt(std::string(core::kStreakAtGoalKey), on ? 1 : 0);
        }))
        return;
    // Back to what is stored, without storing it again.
    restoringGoal = true;
    StreakAtGoalToggle->setIsOn(!on);
    restoringGoal = false;
}

}  // namespace pm::app
