/*
 * Turns the scene's controller entries into live controllers and connects the widgets' events to
 * them. The loader runs three steps in order: buildController for the entries, then bindController
 * for the controllers made, then wireEvents for the events queued while the widgets were read.
 * Because the controllers exist before the first one is bound, an entry may refer to one that
 * stands later in the list. Controllers are looked up by class name, so a class can appear only
 * once in a scene. Each step adds mistakes to problems and goes on with what is left.
 */
#include <algorithm>
#include <cstdint>

#include "engine/scene_builder.hpp"
#include "engine/widget_kinds.hpp"

// Controllers: their widgets, bindings and values, and the events that call their handlers.

namespace pm::engine::detail {

// Makes no controller when the class is unknown or already present, so the first entry of a class
// is the one kept. A bad 'on' path does not stop it: the controller is set up on the root instead,
// which spares later bindings and calls that name it from being reported as well.
void Builder::buildController(const json& j, Scene& scene, LoadedScene& out) {
    if (!j.is_object()) {
        problems.push_back("controllers: an entry must be an object");
        return;
    }
    const std::string cls = get<std::string>(j, "class", "controller").value_or("");
    const std::string where = "controller '" + cls + "'";
    auto factory = registry_.find(cls);
    if (factory == registry_.end()) {
        problems.push_back(where + ": unknown controller class");
        return;
    }
    for (const auto& c : out.controllers)
        if (c->name() == cls) {
            problems.push_back(where + ": appears twice");
            return;
        }
    const std::string on = get<std::string>(j, "on", where).value_or("");
    Widget* widget = scene.find(on);
    if (!widget) problems.push_back(where + ": unknown widget path '" + on + "'");
    auto controller = factory->second();
    SceneLoaderAccess::setup(*controller, cls, widget ? widget : &scene.root());
    out.controllers.push_back(std::move(controller));
}

// Checks both ways: names in the JSON that the controller does not declare, and required names it
// declares that the JSON lacks. Writing "titel" for a required binding "title" gives two problems,
// for an optional one just the first.
void Builder::bindController(Controller& c, const json& j, Scene& scene, const LoadedScene& out) {
    const std::string where = "controller '" + c.name() + "'";
    Description& d = SceneLoaderAccess::description(c);
    // A section left out counts as empty, so its required entries are still reported one by one; a
    // section that is not an object is reported and then treated the same way.
    const auto section = [&](const char* name) {
        json s = j.value(name, json::object());
        if (s.is_object()) return s;
        problems.push_back(where + ": '" + name + "' must be an object");
        return json::object();
    };
    const json bindings = section("bindings");
    const json values = section("values");
    for (const auto& item : j.items())
        if (item.key() != "class" && item.key() != "on" && item.key() != "bindings" &&
            item.key() != "values")
            problems.push_back(where + ": unknown key '" + item.key() + "'");

    // Named keys rather than structured bindings: clang 14 cannot capture those in a lambda.
    for (const auto& item : bindings.items()) {
        const std::string& key = item.key();
        const bool known = std::any_of(d.bindings.begin(), d.bindings.end(),
                                       [&](auto& b) { return b.name == key; }) ||
                           std::any_of(d.controllers.begin(), d.controllers.end(),
                                       [&](auto& b) { return b.name == key; });
        if (!known) problems.push_back(where + ": has no binding '" + key + "'");
    }
    for (auto& b : d.bindings) {
        if (!bindings.contains(b.name)) {
            if (b.need == Need::Required)
                problems.push_back(where + ": unbound binding '" + b.name + "'");
            continue;
        }
        if (!bindings[b.name].is_string()) {
            problems.push_back(where + ": binding '" + b.name + "' must name a widget path");
            continue;
        }
        const std::string path = bindings[b.name].get<std::string>();
        Widget* w = scene.find(path);
        if (!w)
            problems.push_back(where + ": binding '" + b.name + "' names an unknown widget path '" +
                               path + "'");
        else if (!b.assign(w))
            problems.push_back(where + ": binding '" + b.name + "' needs a " + b.expected + ", '" +
                               path + "' is a " + std::string(kindName(w->kind())));
        else
            b.bound = w;
    }
    for (auto& b : d.controllers) {
        if (!bindings.contains(b.name)) {
            if (b.need == Need::Required)
                problems.push_back(where + ": unbound binding '" + b.name + "'");
            continue;
        }
        // Anything but text becomes an empty name and is then looked up like any other, instead of
        // making get throw.
        const std::string target =
            bindings[b.name].is_string() ? bindings[b.name].get<std::string>() : "";
        Controller* found = nullptr;
        for (const auto& other : out.controllers)
            if (other->name() == target) found = other.get();
        if (!found)
            problems.push_back(where + ": binding '" + b.name + "' names an unknown controller '" +
                               target + "'");
        else if (!b.assign(found))
            problems.push_back(where + ": binding '" + b.name +
                               "' names a controller of the wrong class");
        else
            b.bound = found;
    }

    for (const auto& item : values.items()) {
        const std::string& key = item.key();
        if (std::none_of(d.values.begin(), d.values.end(), [&](auto& v) { return v.name == key; }))
            problems.push_back(where + ": has no value '" + key + "'");
    }
    using VK = Description::ValueKind;
    for (const auto& v : d.values) {
        if (!values.contains(v.name)) {
            if (v.need == Need::Required)
                problems.push_back(where + ": unset value '" + v.name + "'");
            continue;
        }
        const json& x = values[v.name];
        const std::string vwhere = where + " value '" + v.name + "'";
        const std::string source = c.name() + "." + v.name;
        const bool list =
            v.kind == VK::SoundList || v.kind == VK::PictureList || v.kind == VK::TextList;
        if (list && !x.is_array()) {
            problems.push_back(vwhere + ": must be a list");
            continue;
        }
        if (v.kind == VK::IntegerList) {
            if (!x.is_array()) {
                problems.push_back(vwhere + ": must be a list");
                continue;
            }
            for (const auto& item : x) {
                // The JSON parser keeps whole numbers from 0 up as unsigned and negative ones as
                // signed, so each is compared in its own type: 3000000000 fails against
                // 2147483647, -5 passes, and 2.5 is not whole and fails. Reading unsigned values
                // as int64 at once would turn 18446744073709551615 into -1.
                const bool fits =
                    item.is_number_unsigned()  ? item.get<std::uint64_t>() <= INT32_MAX
                    : item.is_number_integer() ? item.get<std::int64_t>() >= INT32_MIN &&
                                                     item.get<std::int64_t>() <= INT32_MAX
                                               : false;
                // A bad item is reported and skipped, while the others are still passed on in
                // order.
                if (!fits)
                    problems.push_back(vwhere + ": must hold whole numbers within 32 bits");
                else
                    v.setNumber(static_cast<double>(item.get<std::int64_t>()));
            }
            continue;
        }
        if (v.kind == VK::Number) {
            if (!x.is_number())
                problems.push_back(vwhere + ": must be a number");
            else
                v.setNumber(*numberAs<double>(x));
            continue;
        }
        // A single value is wrapped as a one-item list so that the loop serves both forms. A list
        // given for a single Text value becomes a list within a list, and its one item is reported
        // as not being text.
        const json items = list ? x : json::array({x});
        std::size_t index = 0;
        for (const auto& item : items) {
            if (!item.is_string()) {
                problems.push_back(vwhere + ": must be text");
                continue;
            }
            const std::string s = item.get<std::string>();
            switch (v.kind) {
                case VK::Sound:
                case VK::SoundList:
                    // For a controller Game and a value hits, a lone sound is labelled Game.hits,
                    // and the first two of a list of names Game.hits[0] and Game.hits[1]. A failed
                    // load has already been reported and is not added.
                    if (auto clip = loadSound(
                            s, list ? source + "[" + std::to_string(index) + "]" : source, vwhere))
                        v.addSound(std::move(*clip));
                    break;
                case VK::Picture:
                case VK::PictureList:
                    if (auto pic = loadPicture(s, vwhere)) v.addPicture(pic);
                    break;
                case VK::Text:
                case VK::TextList:
                    v.addText(services_.tr(s));
                    break;
                case VK::Number:
                case VK::IntegerList:
                    break;
            }
            ++index;
        }
    }
}

// Turns one action into a listener on the queued event, or adds a problem and attaches nothing. An
// action is a "Controller.Handler" string, an object whose only key is a built-in verb, or an
// object with 'call' and perhaps 'arg'; {"show": "a", "hide": "b"} fits none of these.
void Builder::wireAction(const PendingEvent& pe, const json& action, Scene& scene,
                         const LoadedScene& out) {
    const std::string where = "widget '" + pe.where + "' " + pe.event;
    std::string call;
    HandlerArg arg;
    if (action.is_string()) {
        call = action.get<std::string>();
    } else if (action.is_object() && action.size() == 1 &&
               (action.contains("show") || action.contains("hide") || action.contains("enable") ||
                action.contains("disable"))) {
        // Built-ins: show or hide a widget, make it interactable or not.
        const std::string verb = action.begin().key();
        const json& target = action.begin().value();
        const std::string path = target.is_string() ? target.get<std::string>() : "";
        Widget* w = scene.find(path);
        if (!w) {
            problems.push_back(where + ": unknown widget path '" + path + "'");
            return;
        }
        // Two flags cover the four verbs: "enable" gives on = true and visibility = false, so the
        // listener calls setInteractable(true); "hide" gives false and true, so it calls
        // setShown(false).
        const bool on = verb == "show" || verb == "enable";
        const bool visibility = verb == "show" || verb == "hide";
        const std::string desc = verb + " " + path;
        // Captured by value because the listener outlives this call. w is a bare pointer, so the
        // widget must live as long as the event can fire.
        std::function<void()> fn = [w, on, visibility] {
            if (visibility)
                w->setShown(on);
            else
                w->setInteractable(on);
        };
        // On a toggle the verb does the same thing each time the event fires, whichever way the
        // toggle went.
        if (pe.widget->kind() == WidgetKind::Button || pe.widget->kind() == WidgetKind::Toggle)
            addToEvent(pe, fn, desc);
        else
            problems.push_back(where + ": " + verb + " goes on buttons and toggles");
        return;
    } else if (action.is_object() && action.contains("call")) {
        call = action["call"].is_string() ? action["call"].get<std::string>() : "";
        if (action.contains("arg")) {
            if (action["arg"].is_string())
                arg = action["arg"].get<std::string>();
            else if (auto n = numberAs<int>(action["arg"]))
                arg = *n;
            else
                problems.push_back(where + ": 'arg' must be text or a whole number");
        }
    } else {
        problems.push_back(where +
                           ": an action is \"Controller.Handler\", {\"call\": …}, or one of "
                           "{\"show\"|\"hide\"|\"enable\"|\"disable\": path}");
        return;
    }
    // A 'call' that is not text arrives here as an empty string and is reported for having no dot.
    // The first dot splits, so "Game.menu.open" means the handler "menu.open" of Game.
    const auto dot = call.find('.');
    if (dot == std::string::npos) {
        problems.push_back(where + ": '" + call + "' is not Controller.Handler");
        return;
    }
    const std::string cls = call.substr(0, dot);
    const std::string name = call.substr(dot + 1);
    Controller* target = nullptr;
    for (const auto& c : out.controllers)
        if (c->name() == cls) target = c.get();
    if (!target) {
        problems.push_back(where + ": unknown handler '" + call + "' (no controller '" + cls +
                           "')");
        return;
    }
    const Description::Handler* h = target->description().findHandler(name);
    if (!h) {
        problems.push_back(where + ": unknown handler '" + call + "'");
        return;
    }
    // The types must match exactly: "5" as text does not suit a whole-number handler, and a
    // handler without an argument refuses any. Checking now turns a mismatch into a load problem
    // instead of a wrong argument when the event fires.
    const bool argOk = (h->arg == ArgKind::None && std::holds_alternative<std::monostate>(arg)) ||
                       (h->arg == ArgKind::Text && std::holds_alternative<std::string>(arg)) ||
                       (h->arg == ArgKind::Int && std::holds_alternative<int>(arg));
    if (!argOk) {
        problems.push_back(where + ": handler '" + call + "' takes " +
                           (h->arg == ArgKind::None   ? "no argument"
                            : h->arg == ArgKind::Text ? "a text argument"
                                                      : "a whole-number argument"));
        return;
    }
    // The listener holds its own copies of fn and arg, since the local arg ends with this call.
    addToEvent(pe, [fn = h->fn, arg] { fn(arg); }, call);
}

void Builder::addToEvent(const PendingEvent& pe, std::function<void()> fn,
                         const std::string& description) {
    // Only events the widget's kind has are queued (readKind), so the name is always found.
    for (auto& ev : eventsOf(*pe.widget))
        if (ev.name == pe.event) ev.addListener(std::move(fn), description);
}

// A lone action is treated as a list of one, and listeners are added in list order; an empty list
// adds none. The controllers must already be in out, as wireAction looks handlers up there.
void Builder::wireEvents(Scene& scene, const LoadedScene& out) {
    for (const auto& pe : events_) {
        const json actions = pe.actions.is_array() ? pe.actions : json::array({pe.actions});
        for (const auto& a : actions) wireAction(pe, a, scene, out);
    }
}

}  // namespace pm::engine::detail
