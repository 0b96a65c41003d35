#pragma once
// How a widget's look is resolved from the scene's style sheet. The style named after the widget's
// kind (kindName: "button", "label", "text field", "toggle", "drop-down", "slider",
// "image", "view", "scroll rect") is the foundation; the widget's own style, when it names one,
// goes over it; then, for each state the widget is in (on, focused, pressed, disabled, invalid,
// in that order), the kind's state style
// ("button:pressed") and the own style's ("primary:pressed"). A state style only says what
// changes.

#include <string>
#include <string_view>

#include "engine/scene.hpp"

namespace pm::engine {

struct WidgetStates {
    bool on = false;
    bool focused = false;
    bool pressed = false;
    bool disabled = false;
    bool invalid = false;  // a text field with a hint: its text does not do
};

[[nodiscard]] Style lookOf(const StyleSheet& sheet, const Widget& w,
                                   const WidgetStates& states = {});
// A named style of the renderer's own (pop-up list, toast) with its state, if any.
[[nodiscard]] Style namedLook(const StyleSheet& sheet, const std::string& name,
                                      std::string_view state = {});

// Whether the widget kind takes presses, drags or typing.
[[nodiscard]] bool isControl(WidgetKind kind);

}  // namespace pm::engine
