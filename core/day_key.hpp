#pragma once
// The DayKey: the name of one calendar day in the stored layout. It is the local date in the
// fixed pattern "dd.MM.yyyy" (the German short date), whatever culture the device runs in, so
// files written under one culture are found under any other. Always 10 characters; readers rely
// on the positions (day 1-2, month 4-5, year 7-10).

#include <string>
#include <string_view>

#include "core/local_date_time.hpp"

namespace pm::core {

inline constexpr std::size_t kDayKeyLength = 10;

[[nodiscard]] std::string dayKey(const LocalDateTime& moment);

// The Prefs key of a day photo's rotation: the DayKey followed by "pic".
[[nodiscard]] std::string photoRotationKey(std::string_view dayKey);

}  // namespace pm::core
