#pragma once
#include <map>
#include <memory>
#include <string>

#if defined(__EMSCRIPTEN__)
// The browser build runs the same tables against the browser's culture (in node's V8).
#include "platform/web/intl_culture.hpp"
namespace pm::platform {
using IcuCulture = web::IntlCulture;
using web::isKnownCulture;
}  // namespace pm::platform
#else
#include "platform/common/icu_culture.hpp"
#endif

namespace pm::platform::test {

// Each culture is built once per test program: loading ICU's data is the slow part.
inline const IcuCulture& culture(const std::string& name) {
    static std::map<std::string, std::unique_ptr<IcuCulture>> cache;
    auto& slot = cache[name];
    if (!slot) slot = std::make_unique<IcuCulture>(name);
    return *slot;
}

}  // namespace pm::platform::test
