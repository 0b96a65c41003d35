#include "core/home_texts.hpp"

#include "core/day_log.hpp"

namespace pm::core {

std::string todayText(const LocalDateTime& date, const CultureFormats& culture) {
    return "Today is\n" + culture.shortDate(date);
}

std::string todayTextAfterSessionDayChange(const LocalDateTime& date,
                                           const CultureFormats& culture) {
    return todayText(date, culture) + "\nIt's tomorrow since you did pushups";
}

std::string todayTextAfterManualDayChange(const LocalDateTime& date,
                                          const CultureFormats& culture) {
    return todayText(date, culture) + "\nIt's tomorrow since you manually inputted pushups";
}

std::string currentPushupsText(std::int32_t total) {
    return "You did " + std::to_string(total) + " pushups today!";
}

std::string goalText(std::int32_t total, std::int32_t goal) {
    // 64-bit so that a total near the 32-bit limit cannot overflow the difference.
    const std::int64_t left = std::int64_t{goal} - total;
    return "You have " + std::to_string(left) + " pushups left to reach your goal!";
}

}  // namespace pm::core
