/*
 * Merges by counting rather than by position: the device's entries are tallied by identity, then
 * each backup entry either uses up one tally or is appended. The total is recounted once the list
 * is complete.
 */
#include "core/backup_merge.hpp"

#include <map>

#include "core/day_log_edit.hpp"

namespace pm::core {
namespace {

// What makes two entries the same: the count as a number (its text where it is none) and the
// time as written.
std::string identity(const std::string& line, const CultureFormats& culture) {
    const auto semicolon = line.find(';');
    const std::string countText = line.substr(0, semicolon);
    const std::string rest = semicolon == std::string::npos ? "" : line.substr(semicolon);
    try {
        return "#" + std::to_string(culture.parseInt(countText)) + rest;
    } catch (const FormatError&) {
        return "$" + countText + rest;
    }
}

}  // namespace

MergedDay mergeDayLogs(const std::vector<std::string>& device,
                       const std::vector<std::string>& backup, const CultureFormats& culture) {
    MergedDay merged;
    merged.lines = device.empty() ? std::vector<std::string>{"0"} : device;
    std::map<std::string, std::size_t> have;
    for (std::size_t i = 1; i < merged.lines.size(); ++i)
        ++have[identity(merged.lines[i], culture)];
    for (std::size_t i = 1; i < backup.size(); ++i) {
        // With an entry once on the device and twice in the backup, the first match takes n from 1
        // to 0 and the second is appended.
        auto& n = have[identity(backup[i], culture)];
        if (n > 0) {
            --n;
            continue;
        }
        merged.lines.push_back(backup[i]);
        ++merged.added;
    }
    const std::string total = std::to_string(entriesTotal(merged.lines, culture));
    merged.changed = merged.added > 0 || device.empty() || device[0] != total;
    merged.lines[0] = total;
    return merged;
}

}  // namespace pm::core
