#pragma once
// The daily goal as the store holds it (core::kDailyGoal without one), and whether streaks count
// only the days that reach it. Main writes both; Progress reads them each time its chart opens.

#include <optional>
#include <string>

#include "core/daily_goal.hpp"
#include "platform/preferences.hpp"

namespace pm::app {

[[nodiscard]] inline std::int32_t storedDailyGoal(const platform::Preferences& prefs) {
    const std::string key(core::kDailyGoalKey);
    return core::dailyGoalOf(prefs.hasKey(key) ? std::optional(prefs.getInt(key)) : std::nullopt);
}

[[nodiscard]] inline bool storedStreakAtGoal(const platform::Preferences& prefs) {
    return prefs.getInt(std::string(core::kStreakAtGoalKey)) == 1;
}

}  // namespace pm::app
