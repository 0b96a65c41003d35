#pragma once
// What a browser service says to the user: the English text as the catalog keys it, with
// "{name}" places and their values. The page's app translates it into the user's language and
// fills the places in, so a service needs no catalog of its own.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/message_catalog.hpp"

namespace pm::platform::web {

using TextFields = std::vector<std::pair<std::string, std::string>>;
using Say = std::function<void(const std::string& english, const TextFields& fields)>;

// `text` (already translated) with every field filled in, in one pass: a value that holds
// "{name}" itself stays as it is.
inline std::string filledIn(const std::string& text, const TextFields& fields) {
    std::vector<std::pair<std::string_view, std::string>> values(fields.begin(), fields.end());
    return core::fillIn(text, values);
}

}  // namespace pm::platform::web
