#pragma once
// The daily goal the home texts, the progress chart's goal line and (when the user asks) the
// streaks measure against. Without a stored goal it is the fixed goal of the first versions, so
// an untouched install shows exactly what it always showed.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/day_log.hpp"

namespace pm::core {

// int: the user's own daily goal; absent (or outside the bounds below) reads as kDailyGoal.
inline constexpr std::string_view kDailyGoalKey = "DailyGoal";
// int, 0 or 1: whether a streak counts only the days that reach the goal; absent (0) keeps the
// old rule, a day with at least one push-up.
inline constexpr std::string_view kStreakAtGoalKey = "StreakAtGoal";

inline constexpr std::int32_t kMinDailyGoal = 1;
inline constexpr std::int32_t kMaxDailyGoal = 100'000;

// The goal a stored value gives: the value itself when it is one the goal field could have
// written, else the default (a damaged store must not give a goal of 0 or a negative one).
[[nodiscard]] constexpr std::int32_t dailyGoalOf(std::optional<std::int32_t> stored) {
    return stored && *stored >= kMinDailyGoal && *stored <= kMaxDailyGoal ? *stored : kDailyGoal;
}

// The total a day needs to count in a streak.
[[nodiscard]] constexpr std::int32_t streakMinimumOf(std::int32_t goal, bool streakAtGoal) {
    return streakAtGoal ? goal : 1;
}

}  // namespace pm::core
