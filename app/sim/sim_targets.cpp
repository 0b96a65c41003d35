// How a scenario names a widget: a base (a path, Controller.Binding, Controller.Handler or
// @Name), then steps from it: [i] the i-th child, /.. the parent, /Name the child of that name.
//   StatsManager.UIContentTransform[0][1]   child 1 of the first row of the history list
//   StatsManager.I/..                       the frame around the day's photo
//   @Thumb                                  the one widget named Thumb in the scene
#include <functional>

#include "app/sim/sim_world.hpp"

namespace pm::app::sim {

using engine::Widget;

namespace {

// Where the base ends: at the first step.
std::size_t baseEnd(const std::string& name) {
    // The result may be npos when the name has no steps; target() cuts it down to the name's
    // length.
    const bool fromName = !name.empty() && name[0] == '@';
    // The dot must come before the first slash to mark a controller. In "Canvas/Row/.." the slash
    // is at 6 and the dot at 11, so it is a path; without a slash, npos is larger than any dot's
    // position.
    const bool controller = !fromName && name.find('.') != std::string::npos &&
                            name.find('.') < name.find('/');
    // npos is the largest value, so min() picks whichever step exists. "StatsManager.I/.." ends
    // its base at 14, which leaves "StatsManager.I".
    if (fromName || controller) return std::min(name.find('/'), name.find('['));
    // A path: up to the first [i] or /.. step; names never hold '[' or '.'.
    std::size_t end = name.find('[');
    // A plain /Name stays in the base, since it is part of the path. "Canvas/Row/../Other" has the
    // base "Canvas/Row", and the rest is walked as steps.
    for (std::size_t at = name.find("/.."); at != std::string::npos; at = name.find("/..", at + 1))
        if (at + 3 == name.size() || name[at + 3] == '/' || name[at + 3] == '[')
            return std::min(end, at);
    return end;
}

}  // namespace

// Resolves the base to one widget, then walks the steps from left to right. It returns a widget or
// throws Failure, so callers need no null check.
Widget& SimWorld::target(const std::string& name) const {
    const std::size_t end = std::min(baseEnd(name), name.size());
    const std::string base = name.substr(0, end);
    Widget* w = nullptr;
    if (!base.empty() && base[0] == '@') {
        const std::string wanted = base.substr(1);
        std::vector<Widget*> found;
        // The lambda is held in a std::function so that it can call itself. It gathers all matches
        // instead of stopping at the first, because an ambiguous name has to be refused.
        std::function<void(Widget&)> search = [&](Widget& at) {
            if (at.name() == wanted) found.push_back(&at);
            for (const auto& c : at.children()) search(*c);
        };
        search(engine().scene().root());
        if (found.empty()) throw Failure("no widget is named '" + wanted + "'");
        if (found.size() > 1)
            throw Failure(std::to_string(found.size()) + " widgets are named '" + wanted +
                          "', e.g. " + found[0]->path() + " and " + found[1]->path());
        w = found.front();
    } else {
        w = &baseTarget(base);
    }
    // At the top of each round w is the widget named by name.substr(0, at), and name[at] begins
    // the next step. The messages below quote that prefix to show how far the walk got.
    std::size_t at = end;
    while (at < name.size()) {
        if (name[at] == '[') {
            // A missing ']' gives empty digits and so fails the same test as "[]". Admitting
            // digits alone keeps signs, spaces and trailing text such as "[1x]" away from stoul().
            const std::size_t close = name.find(']', at);
            const std::string digits =
                close == std::string::npos ? "" : name.substr(at + 1, close - at - 1);
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
                throw Failure("'" + name + "': a child index is [0], [1], ...");
            const std::size_t index = std::stoul(digits);
            if (index >= w->childCount())
                throw Failure(name.substr(0, at) + " has " + std::to_string(w->childCount()) +
                              " children, so no child " + digits);
            w = &w->child(index);
            at = close + 1;
        } else if (name.compare(at, 3, "/..") == 0 &&
                   (at + 3 == name.size() || name[at + 3] == '/' || name[at + 3] == '[')) {
            // This step is tried before /Name, which would otherwise look for a child called "..".
            // The root has no parent to step to.
            if (!w->parent()) throw Failure(name.substr(0, at) + " is the scene's root");
            w = w->parent();
            at += 3;
        } else if (name[at] == '/') {
            // Either search may give npos, in which case substr() takes the rest of the name and
            // the position is later cut to its length. In "/Row[2]" the child is "Row" and the
            // walk goes on at '['.
            const std::size_t next = std::min(name.find('/', at + 1), name.find('[', at + 1));
            const std::string child = name.substr(at + 1, next - at - 1);
            Widget* c = w->find(child);
            // The empty name comes from "//" or a trailing slash.
            if (!c || child.empty())
                throw Failure(name.substr(0, at) + " has no child named '" + child + "'");
            w = c;
            at = std::min(next, name.size());
        } else {
            throw Failure("cannot read the target '" + name + "'");
        }
    }
    return *w;
}

// Reaches a handler by name without any widget, so neither visibility nor interactability is
// checked.
void SimWorld::callHandler(const Command& c) {
    const auto& w = c.words;
    if (w.size() < 2 || w.size() > 3)
        throw ScriptError(c.line, "usage: call Controller.Handler [N|\"TEXT\"]");
    const std::string& name = w[1].text;
    const auto dot = name.find('.');
    const engine::Controller* owner =
        dot == std::string::npos ? nullptr : engine().controller(name.substr(0, dot));
    // Without a dot the owner is already null, so the substr() with dot + 1 is not evaluated.
    const engine::Description::Handler* h =
        owner ? owner->description().findHandler(name.substr(dot + 1)) : nullptr;
    if (!h) throw Failure("no handler " + name);
    engine::HandlerArg arg;
    if (w.size() == 3) {
        // The quotes decide the type: "3" is passed as text, 3 as an int.
        if (w[2].quoted)
            arg = w[2].text;
        else
            arg = static_cast<int>(numberOf(w[2], c.line));
    }
    // A handler without an argument is judged by the word count, because arg always holds some
    // alternative, even when the script gave none.
    const bool fits = (h->arg == engine::ArgKind::None && w.size() == 2) ||
                      (h->arg == engine::ArgKind::Text && std::holds_alternative<std::string>(arg)) ||
                      (h->arg == engine::ArgKind::Int && std::holds_alternative<int>(arg));
    if (!fits) throw ScriptError(c.line, name + " takes another argument");
    // The handler pointer and the argument are captured by copy, so the closure does not refer to
    // this function's locals.
    engine().dispatch("call " + name, [h, arg] { h->fn(arg); });
}

}  // namespace pm::app::sim
