#pragma once
// Every widget kind in one place. `visitWidget` calls the overload for the widget's own class
// (a switch on its kind, so a new kind is a compile error wherever it is not handled), and the
// helpers below answer, for any kind, what code that does not care which kind it is asks: the
// events it fires, its text, its value. Scene wiring, pressing, the runner's expectations and its
// handler lookup all go through these.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets.hpp"

namespace pm::engine {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

template <class W, class F>
requires std::is_same_v<std::remove_const_t<W>, Widget>
decltype(auto) visitWidget(W& w, F&& f) {
    // The same constness as the widget visited.
    using Const = std::is_const<W>;
    const auto as = [&]<class T>(std::type_identity<T>) -> decltype(auto) {
        if constexpr (Const::value)
            return static_cast<const T&>(w);
        else
            return static_cast<T&>(w);
    };
    switch (w.kind()) {
        case WidgetKind::View:
            return f(as(std::type_identity<View>{}));
        case WidgetKind::Label:
            return f(as(std::type_identity<Label>{}));
        case WidgetKind::TextField:
            return f(as(std::type_identity<TextField>{}));
        case WidgetKind::Toggle:
            return f(as(std::type_identity<Toggle>{}));
        case WidgetKind::Dropdown:
            return f(as(std::type_identity<Dropdown>{}));
        case WidgetKind::Slider:
            return f(as(std::type_identity<Slider>{}));
        case WidgetKind::Image:
            return f(as(std::type_identity<Image>{}));
        case WidgetKind::Button:
            return f(as(std::type_identity<Button>{}));
        case WidgetKind::ScrollRect:
            return f(as(std::type_identity<ScrollRect>{}));
    }
    return f(as(std::type_identity<View>{}));  // not reached: every kind is listed
}

// One event of a widget, whatever its arguments: its scene name, a way to add a listener that
// ignores them, and the descriptions of the listeners it has.
struct WidgetEvent {
    std::string_view name;  // onClick, onValueChanged, onEndEdit
    std::function<void(std::function<void()>, std::string description)> addListener;
    std::function<std::vector<std::string>()> descriptions;
};
[[nodiscard]] std::vector<WidgetEvent> eventsOf(Widget& w);

// The text a person reads on the widget: a label's or field's own, a toggle's or button's label,
// a drop-down's caption (empty when it has no such label); nullopt for kinds that show no text.
[[nodiscard]] std::optional<std::string> textOf(const Widget& w);

// A slider's value, a drop-down's index, an image's fill; nullopt for other kinds.
[[nodiscard]] std::optional<double> valueOf(const Widget& w);

}  // namespace pm::engine
