/*
 * Turns pointer positions into presses, drags, scrolling and slider moves on the scene's widgets.
 * A press is hit-tested, mapped to the control it belongs to and remembered as held, sliding or
 * inside a list; later moves and the release act on that memory. The remembered widgets are raw
 * pointers into a tree the app may change, so revalidate has to run after a call into the app and
 * before they are used again. checkTap asks the same hit test in advance and puts the reason a tap
 * would miss into words.
 */
#include "engine/interaction.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/look.hpp"

namespace pm::engine {
namespace {

// How far the pointer moves before a press inside a list becomes a scroll.
constexpr float kDragThreshold = 12;
// Rows a wheel notch moves, as desktops scroll three lines a notch.
constexpr float kRowsPerNotch = 3;

// Whether a widget that is no control still stops presses reaching what lies under it.
bool blocks(const StyleSheet& sheet, const Widget& w) {
    // A view that takes no input lets it through to what lies under it, whatever it draws.
    if (w.kind() == WidgetKind::View && !w.interactable()) return false;
    // An image with a picture blocks whatever its background; one without a picture falls through
    // to the background test below.
    if (w.kind() == WidgetKind::Image) {
        const auto& img = static_cast<const Image&>(w);
        if (img.picture) return true;
    }
    if (w.kind() != WidgetKind::View && w.kind() != WidgetKind::Image) return false;
    const Style s = lookOf(sheet, w);
    return s.background && s.background->a > 0;
}

// The search starts at the hit itself, so a press on a list's bare area finds that list, and in
// nested lists the innermost one wins.
ScrollRect* listOf(Widget* hit) {
    for (Widget* w = hit; w; w = w->parent())
        if (auto* list = dynamic_cast<ScrollRect*>(w)) return list;
    return nullptr;
}

std::string quoted(const Widget& w) {
    return "'" + w.path() + "'";
}

}  // namespace

// Lists are skipped although hitTest accepts them as controls: a press between the rows therefore
// belongs to no control, unless the list itself sits inside one.
Widget* controlOf(Widget* hit) {
    for (Widget* w = hit; w; w = w->parent())
        if (isControl(w->kind()) && w->kind() != WidgetKind::ScrollRect) return w;
    return nullptr;
}

Interaction::Interaction(Engine& engine) : engine_(engine) {}

// Compares addresses while walking down from the root and never dereferences `w`, so it can be
// asked about a widget that has already been destroyed. Test this before touching a remembered
// pointer.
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

void Interaction::revalidate() {
    // alive must stay on the left: reachable() reads the widget, which may be gone.
    const auto usable = [&](const Widget* w) { return alive(w) && w->reachable(); };
    if (held_ && !usable(held_)) {
        held_ = nullptr;
        state_.pressed = nullptr;
    }
    if (sliding_ && !usable(sliding_)) sliding_ = nullptr;
    // The list needs to be shown but not reachable, so one that takes no input keeps its drag.
    if (list_ && !(alive(list_) && list_->shownInHierarchy())) {
        list_ = nullptr;
        dragging_ = false;
    }
    if (state_.openDropdown && !usable(state_.openDropdown)) state_.openDropdown = nullptr;
    // A view opened over the focused control (a sheet, a question) takes the keys from it too.
    if (state_.focused && state_.focused != state_.editing &&
        !(usable(state_.focused) && uncovered(*state_.focused)))
        state_.focused = nullptr;
    if (tabFrom_ && !alive(tabFrom_)) tabFrom_ = nullptr;
    // A destroyed field is just forgotten, since finishEditing would call endEdit on it. A field
    // that still exists but can't be reached gets a proper end of its edit.
    if (state_.editing) {
        if (!alive(state_.editing)) {
            state_.editing = nullptr;
            state_.focused = nullptr;
        } else if (!state_.editing->reachable()) {
            finishEditing();
        } else {
            // Code may have shortened the text during the edit: with the caret at 8 and 5 bytes
            // left, caret and anchor both become 5.
            const std::size_t size = state_.editing->text().size();
            state_.caret = std::min(state_.caret, size);
            state_.anchor = std::min(state_.anchor, size);
        }
    }
    focusShownViews();
}

// Compares the views shown now with those of the last look, so a view offers its field once per
// appearance and doesn't pull focus back on every call. A hidden view drops out of the list and
// counts as new when it returns.
void Interaction::focusShownViews() {
    std::vector<const View*> shown;
    std::vector<View*> opened;
    const std::function<void(Widget&)> visit = [&](Widget& w) {
        if (!w.shown()) return;
        if (auto* v = dynamic_cast<View*>(&w); v && !v->focus.empty()) {
            shown.push_back(v);
            if (std::find(focusViewsShown_.begin(), focusViewsShown_.end(), v) ==
                focusViewsShown_.end())
                opened.push_back(v);
        }
        for (const auto& c : w.children()) visit(*c);
    };
    visit(engine_.scene().root());
    // Stored before the editing check, so a view that opens during an edit counts as seen and does
    // not grab the keys once that edit ends.
    focusViewsShown_ = std::move(shown);
    if (state_.editing) return;
    for (View* v : opened)
        if (auto* field = dynamic_cast<TextField*>(v->find(v->focus));
            field && field->reachable()) {
            focus(field);
            return;
        }
}

// Just the centre point is tested. A control whose centre is scrolled out of its list counts as
// covered too, because hitTest honours the clip.
bool Interaction::uncovered(const Widget& w) const {
    const Box box = placementOf(w).box;
    return controlOf(hitTest(box.centreX(), box.centreY())) == &w;
}

Widget* Interaction::hitTest(float x, float y) const {
    const Scene& scene = engine_.scene();
    Widget* best = nullptr;
    // Later siblings are drawn over earlier ones, so the last hit in drawing order wins.
    const std::function<void(Widget&, const Box&, const Clip&)> visit =
        [&](Widget& w, const Box& box, const Clip& clip) {
            if (!w.shown()) return;
            // Children are visited even when the point misses their parent's box; what cuts them
            // off is the clip. A parent is tested before its children, so a child that is hit
            // replaces it.
            if (box.contains(x, y) && clip.contains(x, y) &&
                (isControl(w.kind()) || blocks(scene.styles, w)))
                best = &w;
            const Clip inner = clipForChildren(clip, box, w);
            for (const auto& c : w.children()) visit(*c, childBox(box, w, *c), inner);
        };
    visit(scene.root(), rootBox(scene.root()), {});
    return best;
}

// The checks run from the plainest reason to the subtlest and the first failure is reported, so a
// hidden button is called hidden rather than covered. Nothing in the scene or the interaction
// state changes.
Interaction::TapCheck Interaction::checkTap(const Widget& target) const {
    const Placed placed = placementOf(target);
    TapCheck t{placed.box.centreX(), placed.box.centreY(), {}};
    const std::string name = quoted(target);
    for (const Widget* w = &target; w; w = w->parent()) {
        if (!w->shown()) {
            t.problem =
                name + " is hidden" + (w == &target ? "" : " (" + quoted(*w) + " is hidden)");
            return t;
        }
    }
    if (!isControl(target.kind()) || target.kind() == WidgetKind::ScrollRect) {
        t.problem =
            name + " is a " + std::string(kindName(target.kind())) + ", which takes no taps";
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
    // `hit` may be a blocking view or image that belongs to no control; it is then named as the
    // cover itself.
    if (control != &target) {
        const Widget* cover = control ? control : hit;
        t.problem = name + " is covered by " + (cover ? quoted(*cover) : std::string("nothing"));
        return t;
    }
    if (!target.reachable()) {
        // The loop runs on to the root without stopping, so the outermost ancestor that is not
        // interactable gets named: the one that locks everything below it.
        const Widget* locked = &target;
        for (const Widget* w = &target; w; w = w->parent())
            if (!w->interactable()) locked = w;
        t.problem = name + " is not interactable" +
                    (locked == &target ? "" : " (" + quoted(*locked) + " is not)");
        return t;
    }
    return t;
}

std::size_t Interaction::caretFor(const TextField& field, float x) const {
    return caretAt ? caretAt(field, x) : field.text().size();
}

bool Interaction::handleOpenList(float x, float y) {
    Dropdown* d = state_.openDropdown;
    if (!d) return false;
    // Closed before the rows are looked at, so a press outside them closes the list as well. A
    // row's index is the option's index.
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
    pointerX_ = x;
    pointerY_ = y;
    revalidate();
    if (handleOpenList(x, y)) return;
    Widget* hit = hitTest(x, y);
    Widget* control = controlOf(hit);
    // Ending the edit runs app code that may move, hide or destroy widgets, so the first hit can't
    // be trusted and the point is tested again.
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
    if (list_) listStartY_ = list_->scrollY();
    // A pointer leaves no focus ring; Tab goes on from what it pressed.
    if (!state_.editing) state_.focused = nullptr;
    if (control) tabFrom_ = control;
    // The list was recorded above, so a drag that starts on a locked control still scrolls, though
    // the control itself is never held.
    if (!control || !control->reachable()) return;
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
            // The slider jumps to the pressed position at once, without waiting for a move.
            engine_.setSliderValue(*sliding_, sliderValueAt(placementOf(*sliding_).box, x));
            revalidate();
            break;
        }
        case WidgetKind::TextField:
            // A press in the field already being edited moves the caret and drops the selection;
            // the edit goes on without an endEdit.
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
    pointerX_ = x;
    pointerY_ = y;
    if (sliding_) {
        // Needed on both sides: the slider may have gone since the last event, and setting its
        // value may make it go.
        revalidate();
        if (sliding_)
            engine_.setSliderValue(*sliding_, sliderValueAt(placementOf(*sliding_).box, x));
        revalidate();
        return;
    }
    // Once a drag begins the held control is released for good, so coming back over it does not
    // click. A move of exactly 12 is not yet a drag.
    if (list_ && !dragging_ && std::fabs(y - downY_) > kDragThreshold) {
        dragging_ = true;
        held_ = nullptr;
        state_.pressed = nullptr;
    }
    if (dragging_ && list_) {
        // Measured from the press, not from the previous move, so steps don't add up errors.
        // Dividing by the scale turns screen distance into list distance: pressed at y 400 with
        // scroll 50 and scale 2, a move to 360 gives 50 + 40 / 2 = 70.
        list_->scrollTo(listStartY_ - (y - downY_) / placementOf(*list_).box.scale);
        return;
    }
    // A held control looks pressed only while the pointer stays over it.
    if (held_) state_.pressed = controlOf(hitTest(x, y)) == held_ ? held_ : nullptr;
}

void Interaction::pointerUp(float x, float y) {
    revalidate();
    Widget* held = held_;
    // Decided before the fields are cleared; they are cleared before the press so that app code
    // finds no stale hold.
    const bool clicked = held && !dragging_ && controlOf(hitTest(x, y)) == held;
    held_ = nullptr;
    state_.pressed = nullptr;
    sliding_ = nullptr;
    list_ = nullptr;
    dragging_ = false;
    if (!clicked) return;
    // A drop-down without options becomes the selected widget but opens nothing.
    if (auto* d = dynamic_cast<Dropdown*>(held)) {
        engine_.scene().setSelected(d);
        if (!d->options.empty()) state_.openDropdown = d;
        return;
    }
    engine_.press(*held);
    revalidate();
}

void Interaction::wheel(float x, float y, float notches) {
    pointerX_ = x;
    pointerY_ = y;
    revalidate();
    if (state_.openDropdown) return;
    // Positive notches lower the scroll offset: one notch with rows 40 high scrolls by -120.
    if (ScrollRect* list = listOf(hitTest(x, y)))
        list->scrollBy(-notches * kRowsPerNotch * list->rowHeight);
}

}  // namespace pm::engine
