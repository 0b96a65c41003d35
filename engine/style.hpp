#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace pm::engine {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color&) const = default;
};

// The look of a widget, named in the scene's style sheet. Every field is optional so that a
// style can extend another ("base") and a widget's state styles (pressed, disabled, focused, on)
// override only what they change.
struct Style {
    std::optional<Color> background;
    std::optional<Color> foreground;  // text, checkmark, slider fill, image tint
    std::optional<Color> border;
    std::optional<Color> accent;  // toggle "on", caret, slider handle, selection
    std::optional<float> borderWidth;
    std::optional<float> cornerRadius;
    std::optional<float> fontSize;
    std::optional<bool> bold;
    std::optional<std::string> align;   // "left" | "center" | "right"
    std::optional<std::string> valign;  // "top" | "middle" | "bottom"
    std::optional<float> padding;
    std::optional<bool> wrap;
    std::optional<float> tabStop;     // distance between tab stops in a label, in pixels
    std::optional<std::string> base;  // the style this one extends (resolved by resolveStyle)

    // Fields set in `over` win.
    [[nodiscard]] Style mergedWith(const Style& over) const;
};

// name -> style; a state style is looked up as "name:pressed", "name:disabled", "name:focused",
// "name:on".
using StyleSheet = std::map<std::string, Style>;

// The style called `name` with its chain of bases applied (a base's fields lose to the style's
// own); an unknown name gives an empty style. A cycle of bases stops at the first repeat.
[[nodiscard]] Style resolveStyle(const StyleSheet& sheet, const std::string& name);

// "#rgb", "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument.
[[nodiscard]] Color parseColor(const std::string& text);

}  // namespace pm::engine
