#include "core/home_texts.hpp"

#include "core/day_log.hpp"

namespace pm::core {

std::string todayText(const LocalDateTime& date, const CultureFormats& culture,
                      const MessageCatalog& texts) {
    return fillIn(texts.tr("Today is\n{date}"), {{"date", culture.shortDate(date)}});
}

std::string todayTextAfterSessionDayChange(const LocalDateTime& date, const CultureFormats& culture,
                                           const MessageCatalog& texts) {
    return todayText(date, culture, texts) + "\n" + texts.tr("It's tomorrow since you did pushups");
}

std::string todayTextAfterManualDayChange(const LocalDateTime& date, const CultureFormats& culture,
                                          const MessageCatalog& texts) {
    return todayText(date, culture, texts) + "\n" +
           texts.tr("It's tomorrow since you manually inputted pushups");
}

// The home texts keep "pushups" for every count, one included; a language whose singular
// differs has it through the plural forms.
std::string currentPushupsText(std::int32_t total, const MessageCatalog& texts) {
    const std::string n = std::to_string(total);
    return fillIn(
        texts.tr("You did {n} pushups today!", "You did {n} pushups today!", countShownIn(n)),
        {{"n", n}});
}

std::string goalText(std::int32_t total, std::int32_t goal, const MessageCatalog& texts) {
    // 64-bit so that a total near the 32-bit limit cannot overflow the difference.
    const std::int64_t left = std::int64_t{goal} - total;
    const std::string n = std::to_string(left);
    return fillIn(texts.tr("You have {n} pushups left to reach your goal!",
                           "You have {n} pushups left to reach your goal!", countShownIn(n)),
                  {{"n", n}});
}

}  // namespace pm::core
