// The runner's finger: taps and drags through the engine's pointer path, as a person makes them.
#include "app/sim/sim_world.hpp"

#include <map>
#include <string_view>

namespace pm::app::sim {

// Turns script commands into pointer, wheel and key events on the engine's Interaction, so
// handlers run as they would for a person. Each method finds its widget by name and works out a
// point on it, then sends the events; what cannot be done throws Failure. A tap asks checkTap for
// the point and any obstacle first, then presses and releases at that one spot; `choose` builds on
// it to open a list.
void SimWorld::tap(const std::string& name) {
    engine::Widget& w = target(name);
    engine::Interaction& input = engine().interaction();
    const engine::Interaction::TapCheck check = input.checkTap(w);
    if (!check.problem.empty()) throw Failure("cannot tap " + name + ": " + check.problem);
    input.pointerDown(check.x, check.y);
    input.pointerUp(check.x, check.y);
}

void SimWorld::drag(const std::string& name, float dy) {
    engine::Widget& w = target(name);
    if (!w.shownInHierarchy()) throw Failure("cannot drag " + name + ": it is hidden");
    // Measured once, before the press: a list that moves under the finger must not shift the
    // finger's path.
    const engine::Box box = engine::placementOf(w).box;
    engine::Interaction& input = engine().interaction();
    const float x = box.centreX();
    const float y = box.centreY();
    input.pointerDown(x, y);
    // In finger-sized steps, as a front end reports a moving touch.
    constexpr int kSteps = 8;
    // Each step is computed from the start, so no rounding adds up: a dy of -80 gives -10, -20 and
    // so on to -80, the point of release.
    for (int i = 1; i <= kSteps; ++i)
        input.pointerMove(x, y + dy * static_cast<float>(i) / static_cast<float>(kSteps));
    input.pointerUp(x, y + dy);
}

void SimWorld::wheel(const std::string& name, float notches) {
    engine::Widget& w = target(name);
    if (!w.shownInHierarchy()) throw Failure("cannot scroll over " + name + ": it is hidden");
    const engine::Box box = engine::placementOf(w).box;
    // No press is sent; the pointer's place, the widget's centre, goes with the notches.
    engine().interaction().wheel(box.centreX(), box.centreY(), notches);
}

void SimWorld::choose(const std::string& name, int index) {
    auto& d = targetAs<engine::Dropdown>(name, "drop-down");
    tap(name);
    engine::Interaction& input = engine().interaction();
    // Makes sure the open list is this drop-down's own; otherwise the press below would land on
    // whatever lies there.
    if (input.state().openDropdown != &d) throw Failure("the list of " + name + " did not open");
    // The rows depend on the drop-down's place, its number of options and the root's height, so
    // they are worked out after the list has opened.
    const auto rows = engine::dropdownRows(engine::placementOf(d).box, d.options.size(),
                                           engine().scene().root().rect.h);
    // The negative test comes first, as the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size())
        throw Failure(name + " has no row " + std::to_string(index));
    const engine::Box& row = rows[static_cast<std::size_t>(index)];
    input.pointerDown(row.centreX(), row.centreY());
    input.pointerUp(row.centreX(), row.centreY());
}

void SimWorld::key(const std::string& spec) {
    // std::less<> lets find take the string_view `rest` without building a string.
    static const std::map<std::string, engine::Key, std::less<>> kKeys = {
        {"tab", engine::Key::Tab},
        {"enter", engine::Key::Enter},
        {"escape", engine::Key::Escape},
        {"space", engine::Key::Space},
        {"backspace", engine::Key::Backspace},
        {"delete", engine::Key::Delete},
        {"left", engine::Key::Left},
        {"right", engine::Key::Right},
        {"up", engine::Key::Up},
        {"down", engine::Key::Down},
        {"home", engine::Key::Home},
        {"end", engine::Key::End},
        {"pageup", engine::Key::PageUp},
        {"pagedown", engine::Key::PageDown},
        {"a", engine::Key::A},
        {"c", engine::Key::C},
        {"v", engine::Key::V},
        {"x", engine::Key::X}};
    engine::KeyModifiers mods;
    std::string_view rest = spec;
    // Strips modifiers in any order until none is left: "ctrl+shift+a" sets both and looks up "a".
    // Case matters, so "Ctrl+a" is an unknown key.
    for (;;) {
        if (rest.starts_with("shift+")) {
            mods.shift = true;
            rest.remove_prefix(6);
        } else if (rest.starts_with("ctrl+")) {
            mods.ctrl = true;
            rest.remove_prefix(5);
        } else {
            break;
        }
    }
    const auto it = kKeys.find(rest);
    if (it == kKeys.end()) throw Failure("unknown key '" + spec + "'");
    engine().interaction().key(it->second, mods);
}

}  // namespace pm::app::sim
