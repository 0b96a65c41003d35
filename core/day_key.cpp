/*
 * Turns a date into its zero-padded key, 5 March 2021 giving 05.03.2021, and extends such keys for
 * photo rotations.
 */
#include "core/day_key.hpp"

#include <cstdio>

namespace pm::core {

std::string dayKey(const LocalDateTime& moment) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", moment.day, moment.month, moment.year);
    return buf;
}

std::string photoRotationKey(std::string_view dayKey) {
    std::string key(dayKey);
    key += "pic";
    return key;
}

}  // namespace pm::core
