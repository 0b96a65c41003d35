// The preference store: any file loads (recovering what reads), and what it accepts or keeps
// rewrites into a file that loads without recovery and rewrites to the same bytes.
#include <cstdint>
#include <stdexcept>

#include "core/file_io.hpp"
#include "platform/common/json_preferences.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto folder = fuzz::scratch() / "prefs";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "prefs.json";
    core::writeAllTextAtomic(file, fuzz::asText(data, size));

    std::string first;
    {
        platform::JsonPreferences prefs(file);
        if (prefs.recovery())
            fuzz::require(std::filesystem::exists(prefs.recovery()->keptAside),
                          "the original is not kept");
        prefs.setInt("fuzz-probe", 1);
        first = core::readAllText(file);
    }
    platform::JsonPreferences again(file);
    fuzz::require(!again.recovery().has_value(), "a file the store wrote needs recovery");
    fuzz::require(again.getInt("fuzz-probe") == 1, "a value set is lost");
    again.setInt("fuzz-probe", 1);
    fuzz::require(core::readAllText(file) == first, "rewriting changes the file");
    return 0;
}
