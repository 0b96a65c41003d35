// The DayLog reader and writer: any file content reads without a crash, and recording an entry
// keeps every line, sets line 1 and appends exactly the entry.
#include <cstdint>
#include <exception>

#include "core/day_log.hpp"
#include "platform/common/icu_culture.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::IcuCulture culture("en-US");
    const std::string path = (fuzz::scratch() / "05.03.2021").string();
    // The last byte picks the count text, so that the same content is recorded with several.
    const std::string_view text = fuzz::asText(data, size);
    core::writeAllTextAtomic(path, text);

    const auto before = core::readAllLines(path);
    for (const auto& line : before)
        fuzz::require(line.find_first_of("\r\n") == std::string::npos, "a line holds a line end");
    std::int32_t total = 0;
    try {
        total = core::readTotal(path, culture);
    } catch (const core::FormatError&) {
        // Line 1 is not a whole number, or there is none: the reader says so and no more.
        return 0;
    }
    const std::string count = size % 2 == 0 ? "25" : "025";
    const std::int32_t next = total <= INT32_MAX - 25 ? total + 25 : total;
    core::recordEntry(path, next, count, {2021, 3, 5, 19, 5, 0}, culture);

    const auto after = core::readAllLines(path);
    fuzz::require(after.size() == before.size() + 1, "an entry adds one line");
    fuzz::require(core::readTotal(path, culture) == next, "line 1 holds the new total");
    for (std::size_t i = 1; i < before.size(); ++i)
        fuzz::require(after[i] == before[i], "an earlier entry changed");
    fuzz::require(after.back() == count + ";07:05PM", "the entry is not as recorded");
    return 0;
}
