/*
 * Answers questions about a widget's events, text and value without the caller knowing its kind.
 * Each helper hands visitWidget a set of lambdas, and overload resolution picks the one for the
 * concrete class, or the Widget one when no closer match exists. A kind left out of a set
 * therefore compiles and gets the fallback answer.
 */
#include "engine/widget_kinds.hpp"

namespace pm::engine {
namespace {

// Both closures hold the event by reference, so the entry must not outlive the widget it came
// from. The name is a view too, and the callers here pass string literals.
template <class... Args>
WidgetEvent eventEntry(std::string_view name, Event<Args...>& ev) {
    return {name,
            [&ev](std::function<void()> fn, std::string description) {
                // The wrapper takes the event's arguments and drops them, which lets one callback
                // type serve events of any signature.
                ev.addListener([fn = std::move(fn)](Args...) { fn(); }, std::move(description));
            },
            [&ev] {
                std::vector<std::string> out;
                for (const auto& l : ev.listeners()) out.push_back(l.description);
                return out;
            }};
}

// A missing label gives an empty string, so a button without one still counts as a kind that has
// text, unlike an image, which gives nullopt.
std::string labelText(const Label* l) {
    return l ? l->text() : "";
}

}  // namespace

std::vector<WidgetEvent> eventsOf(Widget& w) {
    return visitWidget(w, Overloaded{
                              [](Button& b) -> std::vector<WidgetEvent> {
                                  return {eventEntry("onClick", b.onClick)};
                              },
                              [](Toggle& t) -> std::vector<WidgetEvent> {
                                  return {eventEntry("onValueChanged", t.onValueChanged)};
                              },
                              [](TextField& f) -> std::vector<WidgetEvent> {
                                  return {eventEntry("onValueChanged", f.onValueChanged),
                                          eventEntry("onEndEdit", f.onEndEdit)};
                              },
                              [](Dropdown& d) -> std::vector<WidgetEvent> {
                                  return {eventEntry("onValueChanged", d.onValueChanged)};
                              },
                              [](Slider& s) -> std::vector<WidgetEvent> {
                                  return {eventEntry("onValueChanged", s.onValueChanged)};
                              },
                              [](Widget&) -> std::vector<WidgetEvent> { return {}; },
                          });
}

std::optional<std::string> textOf(const Widget& w) {
    return visitWidget(
        w,
        Overloaded{
            [](const Label& l) -> std::optional<std::string> { return l.text(); },
            [](const TextField& f) -> std::optional<std::string> { return f.text(); },
            [](const Toggle& t) -> std::optional<std::string> { return labelText(t.label()); },
            [](const Dropdown& d) -> std::optional<std::string> { return labelText(d.caption()); },
            [](const Button& b) -> std::optional<std::string> { return labelText(b.label()); },
            [](const Widget&) -> std::optional<std::string> { return std::nullopt; },
        });
}

// The float and int values are widened to double so that one type serves all three kinds. A
// toggle's state is not reported here.
std::optional<double> valueOf(const Widget& w) {
    return visitWidget(w,
                       Overloaded{
                           [](const Slider& s) -> std::optional<double> { return s.value(); },
                           [](const Dropdown& d) -> std::optional<double> { return d.value(); },
                           [](const Image& i) -> std::optional<double> { return i.fillAmount(); },
                           [](const Widget&) -> std::optional<double> { return std::nullopt; },
                       });
}

}  // namespace pm::engine
