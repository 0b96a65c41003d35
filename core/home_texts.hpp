#pragma once
// The home screen's texts: the day label, today's total and what is left of the daily goal.

#include <cstdint>
#include <string>

#include "core/culture_formats.hpp"
#include "core/day_log.hpp"
#include "core/local_date_time.hpp"
#include "core/message_catalog.hpp"

namespace pm::core {

// "Today is\n" + the date in the culture's short form.
[[nodiscard]] std::string todayText(const LocalDateTime& date, const CultureFormats& culture,
                                    const MessageCatalog& texts = englishTexts());
// The day label after a recording noticed that the day has changed: the start date stays and a
// line says why the total went back to the new day's.
[[nodiscard]] std::string todayTextAfterSessionDayChange(
    const LocalDateTime& date, const CultureFormats& culture,
    const MessageCatalog& texts = englishTexts());
[[nodiscard]] std::string todayTextAfterManualDayChange(
    const LocalDateTime& date, const CultureFormats& culture,
    const MessageCatalog& texts = englishTexts());
// "You did " + total + " pushups today!"
[[nodiscard]] std::string currentPushupsText(std::int32_t total,
                                             const MessageCatalog& texts = englishTexts());
// "You have " + (goal - total) + " pushups left to reach your goal!"; not clamped, so a total
// above the goal gives a negative number.
[[nodiscard]] std::string goalText(std::int32_t total, std::int32_t goal = kDailyGoal,
                                   const MessageCatalog& texts = englishTexts());

}  // namespace pm::core
