// The pictures folder from a user-dirs.dirs text: any text gives nothing or an absolute, normal
// path with no NUL byte (a path the system would cut short). An escaped backquote or dollar is a
// character of the name like any other: nothing here runs a shell.
#include <cstdint>

#include "app/desktop/desktop_options.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto found = app::desktop::picturesDirFromUserDirs(fuzz::asText(data, size), "/home/ana");
    if (!found) return 0;
    const std::string path = found->string();
    fuzz::require(found->is_absolute(), "a relative pictures folder");
    fuzz::require(path.find('\0') == std::string::npos, "a NUL byte in the pictures folder");
    fuzz::require(*found == found->lexically_normal(), "a pictures folder that is not normal");
    return 0;
}
