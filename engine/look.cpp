/*
 * Builds a look by merging styles one over another, each later one changing only what it sets.
 * lookOf does this for a widget and its states, namedLook for a look that belongs to no widget.
 */
#include "engine/look.hpp"

namespace pm::engine {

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

Style lookOf(const StyleSheet& sheet, const Widget& w,
                     const WidgetStates& states) {
    const std::string kind(kindName(w.kind()));
    // A style equal to the kind's name is not an own style: merging it again would change nothing.
    const bool own = !w.style.empty() && w.style != kind;
    Style s = resolveStyle(sheet, kind);
    if (own) s = s.mergedWith(resolveStyle(sheet, w.style));
    const auto state = [&](bool active, const char* suffix) {
        if (!active) return;
        s = s.mergedWith(resolveStyle(sheet, kind + suffix));
        if (own) s = s.mergedWith(resolveStyle(sheet, w.style + suffix));
    };
    // Order decides conflicts: a button both focused and disabled takes the background of
    // ":disabled" if both set one.
    state(states.on, ":on");
    state(states.focused, ":focused");
    state(states.pressed, ":pressed");
    state(states.disabled, ":disabled");
    state(states.invalid, ":invalid");
    return s;
}

Style namedLook(const StyleSheet& sheet, const std::string& name,
                        std::string_view state) {
    Style s = resolveStyle(sheet, name);
    if (!state.empty())
        s = s.mergedWith(resolveStyle(sheet, name + ":" + std::string(state)));
    return s;
}

}  // namespace pm::engine
