/*
 * Works out how a widget looks by merging named styles from the sheet, starting with the general
 * one and adding the more specific in turn. State styles are looked up under the base name plus a
 * suffix such as ":pressed".
 */
#include "platform/desktop/look.hpp"

namespace pm::platform::desktop {

using engine::WidgetKind;

bool isControl(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::TextField:
        case WidgetKind::Toggle:
        case WidgetKind::Dropdown:
        case WidgetKind::Slider:
        case WidgetKind::Button:
        case WidgetKind::ScrollRect:
            return true;
        default:
            return false;
    }
}

engine::Style lookOf(const engine::StyleSheet& sheet, const engine::Widget& w,
                     const WidgetStates& states) {
    const std::string kind(engine::kindName(w.kind()));
    // A style named like the kind itself would only merge the same entry twice.
    const bool own = !w.style.empty() && w.style != kind;
    engine::Style s = engine::resolveStyle(sheet, kind);
    if (own) s = s.mergedWith(engine::resolveStyle(sheet, w.style));
    // Runs after both base styles, so a pressed button with its own style merges kind, own,
    // kind:pressed, own:pressed.
    const auto state = [&](bool active, const char* suffix) {
        if (!active) return;
        s = s.mergedWith(engine::resolveStyle(sheet, kind + suffix));
        if (own) s = s.mergedWith(engine::resolveStyle(sheet, w.style + suffix));
    };
    state(states.on, ":on");
    state(states.focused, ":focused");
    state(states.pressed, ":pressed");
    state(states.disabled, ":disabled");
    return s;
}

engine::Style namedLook(const engine::StyleSheet& sheet, const std::string& name,
                        std::string_view state) {
    engine::Style s = engine::resolveStyle(sheet, name);
    if (!state.empty())
        s = s.mergedWith(engine::resolveStyle(sheet, name + ":" + std::string(state)));
    return s;
}

}  // namespace pm::platform::desktop
