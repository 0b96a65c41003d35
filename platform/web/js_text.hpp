#pragma once
// Strings handed back from JavaScript: the page's helpers return a malloc'd UTF-8 copy (or null),
// which this takes over and frees.

#include <cstdlib>
#include <string>

namespace pm::platform::web {

inline std::string takeJsText(char* text) {
    if (text == nullptr) return {};
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace pm::platform::web
