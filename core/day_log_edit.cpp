#include "core/day_log_edit.hpp"

#include <limits>
#include <stdexcept>

#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "core/file_times.hpp"

namespace pm::core {

namespace {

void checkEntry(const std::vector<std::string>& lines, std::size_t entry) {
    if (lines.empty() || entry >= lines.size() - 1)
        throw std::out_of_range("the day log has no entry " + std::to_string(entry + 1));
}

std::vector<std::string> recounted(std::vector<std::string> lines, const CultureFormats& culture) {
    lines.at(0) = std::to_string(entriesTotal(lines, culture));
    return lines;
}

}  // namespace

std::int32_t entriesTotal(const std::vector<std::string>& lines, const CultureFormats& culture) {
    std::int64_t sum = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        try {
            sum += culture.parseInt(line.substr(0, line.find(';')));
        } catch (const FormatError&) {
            // Left out, as a recount of a damaged total leaves it out; the line itself stays.
        }
    }
    if (sum > std::numeric_limits<std::int32_t>::max() ||
        sum < std::numeric_limits<std::int32_t>::min())
        throw std::overflow_error("the day's total " + std::to_string(sum) +
                                  " does not fit 32 bits");
    return static_cast<std::int32_t>(sum);
}

std::vector<std::string> withoutEntry(std::vector<std::string> lines, std::size_t entry,
                                      const CultureFormats& culture) {
    checkEntry(lines, entry);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(entry + 1));
    return recounted(std::move(lines), culture);
}

std::vector<std::string> withEntryCount(std::vector<std::string> lines, std::size_t entry,
                                        std::string_view countText, const CultureFormats& culture) {
    checkEntry(lines, entry);
    std::string& line = lines[entry + 1];
    const auto semicolon = line.find(';');
    line = std::string(countText) + (semicolon == std::string::npos ? "" : line.substr(semicolon));
    return recounted(std::move(lines), culture);
}

bool rewriteDayLogInPlace(const std::filesystem::path& path,
                          const std::vector<std::string>& lines) {
    std::int64_t createdNs = 0;
    bool haveTime = true;
    try {
        createdNs = creationTimeUtc(path);
    } catch (const std::exception&) {
        haveTime = false;  // the write below says what is wrong with the file
    }
    writeAllTextAtomic(path, joinLines(lines));
    // The status-change time moves with this, but the creation time is the earlier of the two,
    // so the old time is what readers see.
    return haveTime && setModificationTime(path, createdNs);
}

}  // namespace pm::core
