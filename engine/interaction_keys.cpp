// The interaction's keys outside a field: focus and its order, pressing, lists, the back button.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.hpp"
#include "engine/interaction.hpp"
#include "engine/look.hpp"

namespace pm::engine {

// An open drop-down list gets the key first, then the field being edited, then the focused widget.
// revalidate() runs before state_ and its widget pointers are read, and again after each press,
// selection or slider change made here.
void Interaction::key(Key key, KeyModifiers modifiers) {
    revalidate();
    if (Dropdown* d = state_.openDropdown) {
        switch (key) {
            case Key::Up:
            case Key::Down:
                engine_.selectOption(*d, d->value() + (key == Key::Up ? -1 : 1));
                revalidate();
                return;
            case Key::Tab:
                state_.openDropdown = nullptr;
                break;  // and on to the next control
            // The arrows have already set the value through selectOption, so Enter has nothing to
            // confirm and Escape does not undo it.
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
            // A drop-down just chosen from by pointer keeps the arrows, as it keeps Tab's place.
            if (!focused) focused = const_cast<Widget*>(tabFrom_);
            if (auto* d = dynamic_cast<Dropdown*>(focused); d && d->reachable()) {
                engine_.selectOption(*d, d->value() + (key == Key::Up ? -1 : 1));
                revalidate();
            }
            break;
        case Key::PageUp:
        case Key::PageDown:
        case Key::Home:
        case Key::End:
            // In a list 400 high with rows of 60 a page is 340. In one 100 high it would be 40, so
            // the lower bound raises it to a full row, 60.
            if (ScrollRect* list = keyList()) {
                // A page keeps one row of the last in view, so the eye finds its place.
                const float page = std::max(list->rect.h - list->rowHeight, list->rowHeight);
                if (key == Key::PageUp) list->scrollBy(-page);
                if (key == Key::PageDown) list->scrollBy(page);
                if (key == Key::Home) list->scrollTo(0);
                if (key == Key::End) list->scrollTo(list->maxScroll());
            }
            break;
        case Key::Left:
        case Key::Right:
            if (auto* s = dynamic_cast<Slider*>(focused); s && s->reachable()) {
                constexpr float kStep = 0.05f;
                // No limit is applied here, so Right at 0.98 asks for 1.03.
                engine_.setSliderValue(*s, s->value() + (key == Key::Left ? -kStep : kStep));
                revalidate();
            }
            break;
        default:
            break;
    }
}

// Walks the tree with each widget's box and clip to collect the controls Tab can stop at, then
// sorts them by place on screen. A hidden widget ends its branch.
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
            // isControl counts a ScrollRect too, but keyList picks those. For the rest the centre
            // decides: a row scrolled more than half out is passed over.
            if (isControl(w.kind()) && w.kind() != WidgetKind::ScrollRect && w.reachable() &&
                clip.contains(box.centreX(), box.centreY()) &&
                screen.contains(box.centreX(), box.centreY()) && uncovered(w))
                // Tops within a few pixels of each other read as one row.
                found.push_back({&w, std::lround(box.y / 8), box.x});
            const Clip inner = clipForChildren(clip, box, w);
            for (const auto& c : w.children()) visit(*c, childBox(box, w, *c), inner);
        };
    visit(engine_.scene().root(), screen, {});
    // Rows are bands: tops of 100 and 107 both give 13, while 99 gives 12. Comparing band numbers
    // keeps the order strict, as std::stable_sort requires; a tolerance between pairs would not.
    std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.row != b.row ? a.row < b.row : a.x < b.x;
    });
    std::vector<Widget*> out;
    for (const auto& e : found) out.push_back(e.widget);
    return out;
}

void Interaction::moveFocus(int direction) {
    const std::vector<Widget*> order = focusOrder();
    if (order.empty()) return;
    const Widget* from = state_.focused ? state_.focused : tabFrom_;
    const auto at = std::find(order.begin(), order.end(), from);
    const auto n = static_cast<long>(order.size());
    long next = 0;
    // With no starting point, or one no longer in the order, Tab goes to the first control and
    // Shift+Tab to the last. Otherwise n is added to keep the remainder from going negative: back
    // from 0 of 5 gives (0 - 1 + 5) % 5 = 4.
    if (at == order.end())
        next = direction > 0 ? 0 : n - 1;
    else
        next = ((at - order.begin()) + direction + n) % n;
    focus(order[static_cast<std::size_t>(next)]);
}

// tabFrom_ is set for fields too, before the early return, because moveFocus falls back on it when
// state_.focused is null.
void Interaction::focus(Widget* w) {
    tabFrom_ = w;
    if (auto* field = dynamic_cast<TextField*>(w)) {
        startEditing(*field, 0);
        // Tabbing into a field selects what it holds, so typing replaces it.
        state_.anchor = 0;
        state_.caret = field->text().size();
        return;
    }
    engine_.scene().setSelected(w);
    state_.focused = w;
}

// Picks the list the paging keys scroll: the innermost one under the pointer, else the last
// reachable one in tree order, so a nested list wins over its parent. A negative pointerX_ skips
// the first search.
ScrollRect* Interaction::keyList() const {
    if (pointerX_ >= 0)
        for (Widget* w = hitTest(pointerX_, pointerY_); w; w = w->parent())
            if (auto* list = dynamic_cast<ScrollRect*>(w)) return list;
    ScrollRect* last = nullptr;
    const std::function<void(Widget&)> visit = [&](Widget& w) {
        if (!w.shown()) return;
        if (auto* list = dynamic_cast<ScrollRect*>(&w); list && list->reachable()) last = list;
        for (const auto& c : w.children()) visit(*c);
    };
    visit(engine_.scene().root());
    return last;
}

// The nearest view around the field that names a submit button decides. If that button is not
// found or not reachable, nothing is pressed and no outer view is tried.
void Interaction::submitFrom(const Widget& field) {
    for (const Widget* w = field.parent(); w; w = w->parent()) {
        const auto* v = dynamic_cast<const View*>(w);
        if (!v || v->submit.empty()) continue;
        if (Widget* button = const_cast<View*>(v)->find(v->submit); button && button->reachable()) {
            engine_.press(*button);
            revalidate();
        }
        return;
    }
}

void Interaction::runBack() {
    // The innermost shown view that names a back button; among equals, the one drawn last.
    const View* best = nullptr;
    int bestDepth = -1;
    const std::function<void(const Widget&, int)> visit = [&](const Widget& w, int depth) {
        if (!w.shown()) return;
        if (const auto* v = dynamic_cast<const View*>(&w);
            v && !v->back.empty() && depth >= bestDepth) {
            best = v;
            bestDepth = depth;
        }
        for (const auto& c : w.children()) visit(*c, depth + 1);
    };
    visit(engine_.scene().root(), 0);
    if (!best) return;
    // The paths are tried in order and only the first reachable button is pressed. When there is
    // none, outer views are not asked.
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
