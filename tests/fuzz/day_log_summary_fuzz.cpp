// The history's one-pass reading of a DayLog agrees with the line reader on any content: line 1
// as it stands, and one session per line after it.
#include <cstdint>

#include "core/day_log.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = (fuzz::scratch() / "05.03.2021").string();
    core::writeAllTextAtomic(path, fuzz::asText(data, size));
    const auto lines = core::readDayLogLines(path);
    const core::DayLogSummary summary = core::readDayLogSummary(path);
    fuzz::require(summary.totalText.has_value() == !lines.empty(), "a total line out of nothing");
    if (lines.empty()) {
        fuzz::require(summary.entries == 0, "sessions in an empty day");
        return 0;
    }
    fuzz::require(*summary.totalText == lines.front(), "line 1 read differently");
    fuzz::require(summary.entries == lines.size() - 1, "the sessions miscounted");
    return 0;
}
