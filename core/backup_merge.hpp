#pragma once
// Merging one day that a backup and this device both have: the day keeps every entry of both
// sides, an entry of the same count and time only once (as many times as the side that has it
// most often), and its total is recounted.

#include <cstddef>
#include <string>
#include <vector>

#include "core/culture_formats.hpp"

namespace pm::core {

struct MergedDay {
    std::vector<std::string> lines;
    std::size_t added = 0;  // entries the device did not have
    bool changed = false;   // false: the device's file already says all of it
};

// The device's entries in their order, then those only the backup has, in its order. Counts
// are compared as numbers ("025" is 25) where they read as one. Throws std::overflow_error when
// the merged total does not fit 32 bits.
[[nodiscard]] MergedDay mergeDayLogs(const std::vector<std::string>& device,
                                     const std::vector<std::string>& backup,
                                     const CultureFormats& culture);

}  // namespace pm::core
