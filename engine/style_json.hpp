#pragma once
// Styles as the scene file writes them:
//   { "background": "#1e2a38", "foreground": "#fff", "border": "#4a6", "accent": "#f80",
//     "borderWidth": 2, "cornerRadius": 12, "fontSize": 36, "bold": true, "align": "center",
//     "valign": "middle", "padding": 16, "wrap": true, "tabStop": 120, "base": "button" }

#include <nlohmann/json_fwd.hpp>

#include "engine/style.hpp"

namespace pm::engine {

// Every key is optional; an unknown key, a value of the wrong type, a bad colour or an
// alignment outside its words throws std::invalid_argument naming the key.
[[nodiscard]] Style parseStyle(const nlohmann::json& json);

// A whole sheet: { "name": { ...style... }, ... }; a problem names the style and the key.
[[nodiscard]] StyleSheet parseStyleSheet(const nlohmann::json& json);

}  // namespace pm::engine
