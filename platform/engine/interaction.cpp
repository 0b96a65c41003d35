/*
 * Turns pointer, wheel, key and text events into presses, slider values, scrolling, focus moves
 * and text edits on the scene's widgets. A press finds its widget through hitTest() and
 * controlOf() and is remembered in held_, sliding_ or list_, which pointerMove() and pointerUp()
 * then act on. Keys go to an open dropdown first, then to the field being edited, then to the
 * focused control. Calls into the engine can change the scene, so revalidate() is run around them
 * to drop kept widget pointers that no longer serve.
 */
#include "platform/engine/interaction.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.hpp"
#include "platform/engine/look.hpp"

namespace pm::engine {
namespace {

// How far the pointer moves before a press inside a list becomes a scroll.
constexpr float kDragThreshold = 12;
constexpr float kWheelStep = 80;

// Steps back one UTF-8 character, not one byte: continuation bytes have the top bits 10 and are
// skipped. In "aé", three bytes long, going back from 3 passes the byte at 2 and gives 1.
std::size_t prevChar(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// The forward counterpart of prevChar(): in "aé" it goes from 1 to 3, past the continuation byte
// at 2. At or beyond the end it gives the size.
std::size_t nextChar(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Whether a widget that is no control still stops presses reaching what lies under it.
bool blocks(const StyleSheet& sheet, const Widget& w) {
    // A view that takes no input lets it through to what lies under it, whatever it draws.
    if (w.kind() == WidgetKind::View && !w.interactable()) return false;
    // An image with a picture blocks whatever its style says; one without is judged by its
    // background below, like a view.
    if (w.kind() == WidgetKind::Image) {
        const auto& img = static_cast<const Image&>(w);
        if (img.picture) return true;
    }
    if (w.kind() != WidgetKind::View && w.kind() != WidgetKind::Image) return false;
    const Style s = lookOf(sheet, w);
    return s.background && s.background->a > 0;
}

ScrollRect* listOf(Widget* hit) {
    for (Widget* w = hit; w; w = w->parent())
        if (auto* list = dynamic_cast<ScrollRect*>(w)) return list;
    return nullptr;
}

std::string quoted(const Widget& w) {
    return "'" + w.path() + "'";
}

}  // namespace

// Climbs from the widget that was hit to the nearest control, so a press on something inside a
// button counts as the button's. Lists are passed over because they take drags and the wheel, not
// taps; listOf() finds those.
Widget* controlOf(Widget* hit) {
    for (Widget* w = hit; w; w = w->parent())
        if (isControl(w->kind()) && w->kind() != WidgetKind::ScrollRect) return w;
    return nullptr;
}

Interaction::Interaction(Engine& engine) : engine_(engine) {}

// Searches the tree for the address alone and never reads through `w`, so it can be asked about a
// widget that has already been destroyed.
bool Interaction::alive(const Widget* w) const {
    if (!w) return false;
    const std::function<bool(const Widget&)> contains = [&](const Widget& at) {
        if (&at == w) return true;
        for (const auto& c : at.children())
            if (contains(*c)) return true;
        return false;
    };
    return contains(engine_.scene().root());
}

// The kept pointers have different needs. A held, sliding or focused control must be reachable, a
// list need only be shown, and tabFrom_ need only exist. alive() has to come first in each test,
// since the other calls read the widget.
void Interaction::revalidate() {
    const auto usable = [&](const Widget* w) { return alive(w) && w->reachable(); };
    if (held_ && !usable(held_)) {
        held_ = nullptr;
        state_.pressed = nullptr;
    }
    if (sliding_ && !usable(sliding_)) sliding_ = nullptr;
    if (list_ && !(alive(list_) && list_->shownInHierarchy())) {
        list_ = nullptr;
        dragging_ = false;
    }
    if (state_.openDropdown && !usable(state_.openDropdown)) state_.openDropdown = nullptr;
    if (state_.focused && state_.focused != state_.editing && !usable(state_.focused))
        state_.focused = nullptr;
    if (tabFrom_ && !alive(tabFrom_)) tabFrom_ = nullptr;
    // A field that has left the tree is simply forgotten, but one that is still there and merely
    // unreachable goes through finishEditing(), so it gets its endEdit(). For a field that stays,
    // caret and anchor are clamped, as its text may have become shorter.
    if (state_.editing) {
        if (!alive(state_.editing)) {
            state_.editing = nullptr;
            state_.focused = nullptr;
        } else if (!state_.editing->reachable()) {
            finishEditing();
        } else {
            const std::size_t size = state_.editing->text().size();
            state_.caret = std::min(state_.caret, size);
            state_.anchor = std::min(state_.anchor, size);
        }
    }
}

// Walks the tree in drawing order and returns the topmost widget that takes or blocks a press at
// the point, or null. A child is tested even when the point lies outside its parent's box; only
// the clip handed down can rule it out. A hidden widget ends its whole branch.
Widget* Interaction::hitTest(float x, float y) const {
    const Scene& scene = engine_.scene();
    Widget* best = nullptr;
    // Later siblings are drawn over earlier ones, so the last hit in drawing order wins.
    const std::function<void(Widget&, const Box&, const Clip&)> visit =
        [&](Widget& w, const Box& box, const Clip& clip) {
            if (!w.shown()) return;
            if (box.contains(x, y) && clip.contains(x, y) &&
                (isControl(w.kind()) || blocks(scene.styles, w)))
                best = &w;
            const Clip inner = clipForChildren(clip, box, w);
            for (const auto& c : w.children()) visit(*c, childBox(box, w, *c), inner);
        };
    visit(scene.root(), rootBox(scene.root()), {});
    return best;
}

// Foretells whether a tap at the target's centre would reach it, without pressing anything. The
// checks run in a fixed order and the first that fails fills `problem`, so a hidden target is
// reported as hidden rather than as covered. The point is filled in either way; an empty `problem`
// means the tap would land.
Interaction::TapCheck Interaction::checkTap(const Widget& target) const {
    const Placed placed = placementOf(target);
    TapCheck t{placed.box.centreX(), placed.box.centreY(), {}};
    const std::string name = quoted(target);
    for (const Widget* w = &target; w; w = w->parent()) {
        if (!w->shown()) {
            t.problem = name + " is hidden" + (w == &target ? "" : " (" + quoted(*w) + " is hidden)");
            return t;
        }
    }
    if (!isControl(target.kind()) || target.kind() == WidgetKind::ScrollRect) {
        t.problem = name + " is a " + std::string(kindName(target.kind())) +
                    ", which takes no taps";
        return t;
    }
    if (!placed.clip.contains(t.x, t.y)) {
        const ScrollRect* list = nullptr;
        for (Widget* w = target.parent(); w && !list; w = w->parent())
            list = dynamic_cast<const ScrollRect*>(w);
        t.problem = name + " is out of the scrolled area" + (list ? " of " + quoted(*list) : "");
        return t;
    }
    const Box screen = rootBox(engine_.scene().root());
    if (!screen.contains(t.x, t.y)) {
        t.problem = name + " is off the screen";
        return t;
    }
    if (state_.openDropdown) {
        t.problem = "the open list of " + quoted(*state_.openDropdown) + " takes the tap";
        return t;
    }
    Widget* hit = hitTest(t.x, t.y);
    Widget* control = controlOf(hit);
    if (control != &target) {
        // Names the covering control when there is one, rather than the inner widget that was
        // actually hit.
        const Widget* cover = control ? control : hit;
        t.problem = name + " is covered by " + (cover ? quoted(*cover) : std::string("nothing"));
        return t;
    }
    if (!target.reachable()) {
        // The loop goes on to the root and keeps overwriting `locked`, so the message names the
        // outermost widget that switches the target off.
        const Widget* locked = &target;
        for (const Widget* w = &target; w; w = w->parent())
            if (!w->interactable()) locked = w;
        t.problem = name + " is not interactable" +
                    (locked == &target ? "" : " (" + quoted(*locked) + " is not)");
        return t;
    }
    return t;
}

// Without a caretAt callback to measure the text, the caret goes to the end of the field.
std::size_t Interaction::caretFor(const TextField& field, float x) const {
    return caretAt ? caretAt(field, x) : field.text().size();
}

bool Interaction::handleOpenList(float x, float y) {
    Dropdown* d = state_.openDropdown;
    if (!d) return false;
    // Closed before the option is selected, so whatever the selection sets off already finds no
    // open list.
    state_.openDropdown = nullptr;
    const float screenHeight = engine_.scene().root().rect.h;
    const auto rows = dropdownRows(placementOf(*d).box, d->options.size(), screenHeight);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].contains(x, y)) {
            engine_.selectOption(*d, static_cast<int>(i));
            revalidate();
            break;
        }
    }
    // The press that closes the list does nothing else.
    return true;
}

void Interaction::pointerDown(float x, float y) {
    revalidate();
    if (handleOpenList(x, y)) return;
    Widget* hit = hitTest(x, y);
    Widget* control = controlOf(hit);
    // Ending the edit can change the scene, so the widget under the pointer is looked up again;
    // the first answer may be gone or covered by now.
    if (state_.editing && control != state_.editing) {
        finishEditing();
        revalidate();
        hit = hitTest(x, y);
        control = controlOf(hit);
    }
    downX_ = x;
    downY_ = y;
    dragging_ = false;
    list_ = listOf(hit);
    // The scroll position at the press is the base for the whole drag: pointerMove() works from it
    // and downY_ instead of adding up small steps.
    if (list_) listStartY_ = list_->scrollY();
    // A pointer leaves no focus ring; Tab goes on from what it pressed.
    if (!state_.editing) state_.focused = nullptr;
    if (control) tabFrom_ = control;
    if (!control || !control->reachable()) return;
    // Buttons, toggles and dropdowns are only armed here and act in pointerUp(), so the user can
    // still slide off or start a scroll. Sliders and text fields respond at once.
    switch (control->kind()) {
        case WidgetKind::Button:
        case WidgetKind::Toggle:
        case WidgetKind::Dropdown:
            held_ = control;
            state_.pressed = control;
            break;
        case WidgetKind::Slider: {
            sliding_ = static_cast<Slider*>(control);
            list_ = nullptr;  // dragging a slider never scrolls
            engine_.setSliderValue(*sliding_, sliderValueAt(placementOf(*sliding_).box, x));
            revalidate();
            break;
        }
        case WidgetKind::TextField:
            if (state_.editing != control)
                startEditing(static_cast<TextField&>(*control), x);
            else
                state_.caret = state_.anchor = caretFor(*state_.editing, x);
            state_.caretSince = engine_.now();
            break;
        default:
            break;
    }
}

void Interaction::pointerMove(float x, float y) {
    // Revalidated before the slider is used, because it may have gone since the last event, and
    // again after, because the new value may itself change the scene.
    if (sliding_) {
        revalidate();
        if (sliding_) engine_.setSliderValue(*sliding_, sliderValueAt(placementOf(*sliding_).box, x));
        revalidate();
        return;
    }
    // Only vertical travel counts, and it must exceed the threshold: at exactly 12 the press is
    // still a click. Past it the press belongs to the list, and the control under it is let go so
    // that the release does not press it.
    if (list_ && !dragging_ && std::fabs(y - downY_) > kDragThreshold) {
        dragging_ = true;
        held_ = nullptr;
        state_.pressed = nullptr;
    }
    if (dragging_ && list_) {
        // Dividing by the scale turns screen distance into the list's own units. Pressed at y 300
        // with the list at 100 and scale 2, a move to y 260 scrolls to 100 + 40 / 2 = 120.
        list_->scrollTo(listStartY_ - (y - downY_) / placementOf(*list_).box.scale);
        return;
    }
    // A held control looks pressed only while the pointer stays over it.
    if (held_) state_.pressed = controlOf(hitTest(x, y)) == held_ ? held_ : nullptr;
}

void Interaction::pointerUp(float x, float y) {
    revalidate();
    // The press is copied to a local and the shared state cleared before anything is run, so code
    // started by the press finds no press in progress. A click needs the release over the same
    // control and no scroll in between.
    Widget* held = held_;
    const bool clicked = held && !dragging_ && controlOf(hitTest(x, y)) == held;
    held_ = nullptr;
    state_.pressed = nullptr;
    sliding_ = nullptr;
    list_ = nullptr;
    dragging_ = false;
    if (!clicked) return;
    // A dropdown opens its list instead of being pressed; with no options it is only selected.
    if (auto* d = dynamic_cast<Dropdown*>(held)) {
        engine_.scene().setSelected(d);
        if (!d->options.empty()) state_.openDropdown = d;
        return;
    }
    engine_.press(*held);
    revalidate();
}

void Interaction::wheel(float x, float y, float notches) {
    revalidate();
    if (state_.openDropdown) return;
    // One notch of +1 calls scrollBy(-80), one of -1 calls scrollBy(80).
    if (ScrollRect* list = listOf(hitTest(x, y))) list->scrollBy(-notches * kWheelStep);
}

void Interaction::startEditing(TextField& field, float x) {
    engine_.scene().setSelected(&field);
    state_.editing = &field;
    state_.focused = &field;
    tabFrom_ = &field;
    state_.caret = state_.anchor = caretFor(field, x);
    state_.caretSince = engine_.now();
}

// `editing` is cleared before endEdit() runs, so code that it sets off sees no edit in progress,
// and a nested call here finds null and dispatches nothing.
void Interaction::finishEditing() {
    TextField* f = state_.editing;
    state_.editing = nullptr;
    if (state_.focused == f) state_.focused = nullptr;
    if (f) engine_.dispatch("input", [f] { f->endEdit(); });
}

// Offers the whole new text to the field, then reads back what the field kept, since it may change
// or refuse it. If it shortened the text to 5 bytes where the caret was to be at 6, the caret goes
// to 5. Needs a field being edited.
void Interaction::editText(std::string text, std::size_t caret) {
    TextField* f = state_.editing;
    const std::string before = f->text();
    engine_.dispatch("input", [f, &text] { f->type(text); });
    revalidate();
    // Typing can end this edit or move it to another field; the caret then belongs to that state,
    // and `f` may no longer exist.
    if (state_.editing != f) return;
    if (f->text() == text)
        state_.caret = caret;
    else if (f->text() == before)
        return;  // the field refused the edit: caret and selection stay
    else
        state_.caret = std::min(caret, f->text().size());
    state_.anchor = state_.caret;
    state_.caretSince = engine_.now();
}

// Returns the selection as a byte range in rising order, whichever way it was made. Equal ends
// mean that nothing is selected, as does having no field.
std::pair<std::size_t, std::size_t> Interaction::selection() const {
    const std::size_t size = state_.editing ? state_.editing->text().size() : 0;
    const std::size_t a = std::min(state_.anchor, size);
    const std::size_t c = std::min(state_.caret, size);
    return {std::min(a, c), std::max(a, c)};
}

// With nothing selected this is a plain insertion at the caret. Replacing bytes 1 to 3 of "abcd"
// with "X" gives "aXd" and puts the caret at 2. Callers must have checked that a field is being
// edited.
void Interaction::replaceSelection(const std::string& with) {
    const std::string& t = state_.editing->text();
    const auto [from, to] = selection();
    editText(t.substr(0, from) + with + t.substr(to), from + with.size());
}

void Interaction::textInput(const std::string& utf8) {
    revalidate();
    if (!state_.editing) return;
    replaceSelection(utf8);
}

void Interaction::key(Key key, KeyModifiers modifiers) {
    revalidate();
    if (Dropdown* d = state_.openDropdown) {
        switch (key) {
            // The selection changes at once while the list stays open; Escape then closes the list
            // without restoring the earlier choice.
            case Key::Up:
            case Key::Down:
                engine_.selectOption(*d, d->value() + (key == Key::Up ? -1 : 1));
                revalidate();
                return;
            case Key::Tab:
                state_.openDropdown = nullptr;
                break;  // and on to the next control
            case Key::Escape:
            case Key::Enter:
            case Key::Space:
                state_.openDropdown = nullptr;
                return;
            default:
                return;
        }
    }
    if (state_.editing) {
        editKey(key, modifiers);
        return;
    }
    Widget* focused = const_cast<Widget*>(state_.focused);
    switch (key) {
        case Key::Tab:
            moveFocus(modifiers.shift ? -1 : 1);
            break;
        case Key::Escape:
            runBack();
            break;
        case Key::Enter:
        case Key::Space:
            if (!focused || !focused->reachable()) break;
            if (auto* d = dynamic_cast<Dropdown*>(focused)) {
                engine_.scene().setSelected(d);
                if (!d->options.empty()) state_.openDropdown = d;
            } else {
                engine_.press(*focused);
                revalidate();
            }
            break;
        case Key::Up:
        case Key::Down:
            if (auto* d = dynamic_cast<Dropdown*>(focused); d && d->reachable()) {
                engine_.selectOption(*d, d->value() + (key == Key::Up ? -1 : 1));
                revalidate();
            }
            break;
        case Key::Left:
        case Key::Right:
            if (auto* s = dynamic_cast<Slider*>(focused); s && s->reachable()) {
                constexpr float kStep = 0.05f;
                engine_.setSliderValue(*s, s->value() + (key == Key::Left ? -kStep : kStep));
                revalidate();
            }
            break;
        default:
            break;
    }
}

void Interaction::editKey(Key key, KeyModifiers modifiers) {
    // A copy, because the edits below change the field's text while the offsets still refer to the
    // old one.
    const std::string t = state_.editing->text();
    const std::size_t c = std::min(state_.caret, t.size());
    const auto [from, to] = selection();
    // Caret moves extend the selection with Shift and drop it without.
    const auto moveCaret = [&](std::size_t where) {
        state_.caret = where;
        if (!modifiers.shift) state_.anchor = where;
    };
    switch (key) {
        case Key::Backspace:
            if (from != to)
                replaceSelection("");
            else if (c > 0)
                editText(t.substr(0, prevChar(t, c)) + t.substr(c), prevChar(t, c));
            break;
        case Key::Delete:
            if (from != to)
                replaceSelection("");
            else if (c < t.size())
                editText(t.substr(0, c) + t.substr(nextChar(t, c)), c);
            break;
        case Key::Left:
            // With a selection and no Shift, the arrow jumps to the selection's edge instead of
            // moving one character: with bytes 2 to 4 selected, Left gives 2 and Right gives 4.
            moveCaret(!modifiers.shift && from != to ? from : prevChar(t, c));
            break;
        case Key::Right:
            moveCaret(!modifiers.shift && from != to ? to : nextChar(t, c));
            break;
        case Key::Home:
        case Key::Up:
            moveCaret(0);
            break;
        case Key::End:
        case Key::Down:
            moveCaret(t.size());
            break;
        case Key::Enter:
        case Key::Escape:
            finishEditing();
            break;
        case Key::Tab: {
            // finishEditing() clears the focus, so moveFocus() goes on from tabFrom_, which still
            // names this field. The edit must end first, or its end would come after the next
            // field had begun its own.
            finishEditing();
            revalidate();
            moveFocus(modifiers.shift ? -1 : 1);
            return;
        }
        case Key::A:
            if (modifiers.ctrl) {
                state_.anchor = 0;
                state_.caret = t.size();
            }
            break;
        case Key::C:
        case Key::X:
            if (modifiers.ctrl && from != to) {
                clipboard_->write(t.substr(from, to - from));
                if (key == Key::X) replaceSelection("");
            }
            break;
        case Key::V:
            if (modifiers.ctrl) replaceSelection(clipboard_->read());
            break;
        default:
            break;
    }
    state_.caretSince = engine_.now();
}

// Collects the controls that Tab can reach, in reading order rather than tree order. A control
// whose centre is scrolled out of its list or off the screen is left out, so Tab does not stop at
// something the user cannot see.
std::vector<Widget*> Interaction::focusOrder() const {
    struct Entry {
        Widget* widget;
        long row;
        float x;
    };
    std::vector<Entry> found;
    const Box screen = rootBox(engine_.scene().root());
    const std::function<void(Widget&, const Box&, const Clip&)> visit =
        [&](Widget& w, const Box& box, const Clip& clip) {
            if (!w.shown()) return;
            if (isControl(w.kind()) && w.kind() != WidgetKind::ScrollRect && w.reachable() &&
                clip.contains(box.centreX(), box.centreY()) &&
                screen.contains(box.centreX(), box.centreY()))
                // Tops within a few pixels of each other read as one row.
                found.push_back({&w, std::lround(box.y / 8), box.x});
            const Clip inner = clipForChildren(clip, box, w);
            for (const auto& c : w.children()) visit(*c, childBox(box, w, *c), inner);
        };
    visit(engine_.scene().root(), screen, {});
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        // Tops at 97 and 99 both round to row 12 and are ordered by x, while a top at 101 falls in
        // row 13. The stable sort keeps drawing order where both are equal.
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    });
    std::vector<Widget*> out;
    for (const auto& e : found) out.push_back(e.widget);
    return out;
}

// Wraps round at both ends; adding n keeps the remainder from going negative, so with 4 controls a
// step of -1 from index 0 gives (0 - 1 + 4) % 4 = 3. When the starting widget is not in the order,
// Tab begins at the first control and Shift+Tab at the last.
void Interaction::moveFocus(int direction) {
    const std::vector<Widget*> order = focusOrder();
    if (order.empty()) return;
    const Widget* from = state_.focused ? state_.focused : tabFrom_;
    const auto at = std::find(order.begin(), order.end(), from);
    const auto n = static_cast<long>(order.size());
    long next = 0;
    if (at == order.end())
        next = direction > 0 ? 0 : n - 1;
    else
        next = ((at - order.begin()) + direction + n) % n;
    focus(order[static_cast<std::size_t>(next)]);
}

void Interaction::focus(Widget* w) {
    tabFrom_ = w;
    if (auto* field = dynamic_cast<TextField*>(w)) {
        // The x of 0 is only a filler: the caret it yields is overwritten by the selection set
        // next.
        startEditing(*field, 0);
        // Tabbing into a field selects what it holds, so typing replaces it.
        state_.anchor = 0;
        state_.caret = field->text().size();
        return;
    }
    engine_.scene().setSelected(w);
    state_.focused = w;
}

void Interaction::runBack() {
    // The innermost shown view that names a back button; among equals, the one drawn last.
    const View* best = nullptr;
    int bestDepth = -1;
    const std::function<void(const Widget&, int)> visit = [&](const Widget& w, int depth) {
        if (!w.shown()) return;
        if (const auto* v = dynamic_cast<const View*>(&w); v && !v->back.empty() &&
                                                          depth >= bestDepth) {
            best = v;
            bestDepth = depth;
        }
        for (const auto& c : w.children()) visit(*c, depth + 1);
    };
    visit(engine_.scene().root(), 0);
    if (!best) return;
    // The paths are tried in order and the first reachable button is pressed. If none is, nothing
    // happens: the search does not move on to an outer view. The return after the press also
    // matters because the press may remove `best` and the list being walked.
    for (const auto& path : best->back) {
        Widget* back = best->find(path);
        if (back && back->reachable()) {
            engine_.press(*back);
            revalidate();
            return;
        }
    }
}

}  // namespace pm::engine
