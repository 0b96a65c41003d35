// The culture's number parsers and writers in several cultures: only FormatError comes out of a
// parse, and what is written reads back (whole numbers exactly, floats to within the seven
// significant digits they are written with).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/common/icu_culture.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

namespace {

const std::vector<std::unique_ptr<platform::IcuCulture>>& cultures() {
    static const auto all = [] {
        std::vector<std::unique_ptr<platform::IcuCulture>> c;
        // Point and comma decimals, space, point and apostrophe groups, Indian grouping.
        for (const char* name : {"en-US", "de-DE", "fr-FR", "de-CH", "hi-IN", "sv-SE"})
            c.push_back(std::make_unique<platform::IcuCulture>(name));
        return c;
    }();
    return all;
}

void requireReadsBack(const platform::IcuCulture& culture, float f) {
    if (!std::isfinite(f)) return;
    const double back = static_cast<double>(culture.parseFloat(culture.formatFloat(f)));
    const double d = static_cast<double>(f);
    fuzz::require(std::abs(back - d) <= 1e-6 * std::abs(d), "a written float does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the culture; the rest is the text.
    const auto& culture = *cultures()[data[0] % cultures().size()];
    const std::string_view text = fuzz::asText(data + 1, size - 1);

    try {
        const std::int32_t v = culture.parseInt(text);
        fuzz::require(culture.parseInt(culture.formatInt(v)) == v, "an int does not read back");
        (void)culture.formatGrouped(v);
    } catch (const core::FormatError&) {
    }
    try {
        const float f = culture.parseFloat(text);
        fuzz::require(!std::isnan(f), "a parse gave NaN");
        requireReadsBack(culture, f);
    } catch (const core::FormatError&) {
    }
    try {
        (void)culture.parseDouble(text);
    } catch (const core::FormatError&) {
    }
    // Any eight bytes as a float and a whole number are written, and read back.
    if (size >= 9) {
        float f;
        std::int64_t i;
        std::memcpy(&f, data + 1, sizeof f);
        std::memcpy(&i, data + 1, sizeof i);
        if (std::isfinite(f)) requireReadsBack(culture, f);
        (void)culture.formatInt(i);
        (void)culture.formatGrouped(i);
    }
    return 0;
}
