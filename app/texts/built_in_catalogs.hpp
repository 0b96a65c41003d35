#pragma once
// The compiled catalogs built into the program, by language name ("de", "fr", "pt_BR").

#include <optional>
#include <string_view>

namespace pm::app {

[[nodiscard]] std::optional<std::string_view> builtInCatalog(std::string_view name);

}  // namespace pm::app
