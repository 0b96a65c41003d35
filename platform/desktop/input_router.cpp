/*
 * Turns raw input into engine calls by finding the widget under the pointer, walking up to its
 * control and acting on that. A press records what it began in held_, sliding_ or list_; moves
 * then slide, scroll or update the pressed look, and the release clicks or drops it all. Focus,
 * caret and open drop-down live in state_, which is also handed to the renderer for placing the
 * caret. Calls into the engine can run app code that destroys widgets, so revalidate has to run
 * after them before a kept pointer is used again.
 */
#include "platform/desktop/input_router.hpp"

#include <cmath>
#include <functional>

#include "platform/desktop/look.hpp"

namespace pm::platform::desktop {
namespace {

using engine::Widget;
using engine::WidgetKind;

// How far the pointer moves before a press inside a list becomes a scroll.
constexpr float kDragThreshold = 12;
// The sign is flipped in wheel: two notches away from the user scroll by -160.
constexpr float kWheelStep = 80;

// Steps back over UTF-8 continuation bytes (10xxxxxx) so the caret never lands inside a character.
// In "é", two bytes long, index 2 goes to 1, a continuation byte, and on to 0.
std::size_t prevChar(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// The forward twin of prevChar: in "é" index 0 goes past the continuation byte at 1 to 2. At or
// beyond the end it gives the text's size.
std::size_t nextChar(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Whether a widget that is no control still stops presses reaching what lies under it.
bool blocks(const engine::StyleSheet& sheet, const Widget& w) {
    if (w.kind() == WidgetKind::Image) {
        const auto& img = static_cast<const engine::Image&>(w);
        // A picture blocks whatever its background; without one, an image is judged by its
        // background like a plain view.
        if (img.picture) return true;
    }
    if (w.kind() != WidgetKind::View && w.kind() != WidgetKind::Image) return false;
    const engine::Style s = lookOf(sheet, w);
    return s.background && s.background->a > 0;
}

// The control a hit belongs to: the widget itself or its nearest control ancestor.
Widget* controlOf(Widget* hit) {
    // Scroll lists are passed over here, so a press on a list's bare area has no control and is
    // left to listOf.
    for (Widget* w = hit; w; w = w->parent())
        if (isControl(w->kind()) && w->kind() != WidgetKind::ScrollRect) return w;
    return nullptr;
}

// Finds the innermost list around the hit, or the hit itself, so with nested lists the inner one
// scrolls.
engine::ScrollRect* listOf(Widget* hit) {
    for (Widget* w = hit; w; w = w->parent())
        if (auto* list = dynamic_cast<engine::ScrollRect*>(w)) return list;
    return nullptr;
}

}  // namespace

InputRouter::InputRouter(engine::Engine& engine, SceneRenderer& renderer, InteractionState& state)
    : engine_(engine), renderer_(renderer), state_(state) {}

// Compares addresses while walking the tree and never dereferences w, which is why it can be asked
// about a widget that may already be destroyed.
bool InputRouter::alive(const Widget* w) const {
    if (!w) return false;
    const std::function<bool(const Widget&)> contains = [&](const Widget& at) {
        if (&at == w) return true;
        for (const auto& c : at.children())
            if (contains(*c)) return true;
        return false;
    };
    return contains(engine_.scene().root());
}

void InputRouter::revalidate() {
    // The order matters: reachable() may be called only once alive() has found the widget in the
    // scene.
    const auto usable = [&](const Widget* w) { return alive(w) && w->reachable(); };
    if (held_ && !usable(held_)) {
        held_ = nullptr;
        state_.pressed = nullptr;
    }
    if (sliding_ && !usable(sliding_)) sliding_ = nullptr;
    // A list only has to be shown, not reachable, to go on being dragged.
    if (list_ && !(alive(list_) && list_->shownInHierarchy())) {
        list_ = nullptr;
        dragging_ = false;
    }
    if (state_.openDropdown && !usable(state_.openDropdown)) state_.openDropdown = nullptr;
    if (state_.editing) {
        // A destroyed field cannot be told that editing ended, so the focus is just dropped; one
        // that still exists but is unreachable goes through finishEditing and gets its endEdit.
        if (!alive(state_.editing)) {
            state_.editing = nullptr;
            SDL_StopTextInput();
        } else if (!state_.editing->reachable()) {
            finishEditing();
        } else if (state_.caret > state_.editing->text().size()) {
            // The app may have shortened the text: a caret at 7 in a text now 4 bytes long moves
            // to 4.
            state_.caret = state_.editing->text().size();
        }
    }
}

Widget* InputRouter::hitTest(float x, float y) const {
    const engine::Scene& scene = engine_.scene();
    Widget* best = nullptr;
    // Later siblings are drawn over earlier ones, so the last hit in drawing order wins.
    const std::function<void(Widget&, const Box&, const Clip&)> visit =
        [&](Widget& w, const Box& box, const Clip& clip) {
            // Hiding a widget takes its whole subtree out of the search.
            if (!w.shown()) return;
            if (box.contains(x, y) && clip.contains(x, y) &&
                (isControl(w.kind()) || blocks(scene.styles, w)))
                best = &w;
            // Children are visited even when the point is outside their parent's box; only the
            // clip limits those that stick out.
            const Clip inner = clipForChildren(clip, box, w);
            for (const auto& c : w.children()) visit(*c, childBox(box, w, *c), inner);
        };
    visit(scene.root(), rootBox(scene.root()), {});
    return best;
}

bool InputRouter::handleOpenList(float x, float y) {
    engine::Dropdown* d = state_.openDropdown;
    if (!d) return false;
    // Closed before the choice is passed on, so whatever selectOption sets off finds no open list.
    state_.openDropdown = nullptr;
    const auto rows = dropdownRows(placementOf(*d).box, d->options.size(), kScreenHeight);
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

void InputRouter::pointerDown(float x, float y) {
    revalidate();
    if (handleOpenList(x, y)) return;
    Widget* hit = hitTest(x, y);
    Widget* control = controlOf(hit);
    if (state_.editing && control != state_.editing) {
        finishEditing();
        revalidate();
        // Ending the edit runs the field's endEdit, which may change the scene, so the earlier hit
        // could be stale and is looked up again.
        hit = hitTest(x, y);
        control = controlOf(hit);
    }
    downX_ = x;
    downY_ = y;
    dragging_ = false;
    // Set before the control is checked, so a drag that starts on a disabled control still scrolls
    // the list around it.
    list_ = listOf(hit);
    if (list_) listStartY_ = list_->scrollY();
    if (!control || !control->reachable()) return;
    switch (control->kind()) {
        case WidgetKind::Button:
        case WidgetKind::Toggle:
        case WidgetKind::Dropdown:
            held_ = control;
            state_.pressed = control;
            break;
        case WidgetKind::Slider: {
            sliding_ = static_cast<engine::Slider*>(control);
            list_ = nullptr;  // dragging a slider never scrolls
            // The value jumps to the pointer at the press itself, without waiting for a move.
            engine_.setSliderValue(*sliding_, sliderValueAt(placementOf(*sliding_).box, x));
            revalidate();
            break;
        }
        case WidgetKind::TextField:
            if (state_.editing != control)
                startEditing(static_cast<engine::TextField&>(*control), x);
            else
                state_.caret = renderer_.caretAt(engine_.scene(), *state_.editing, state_, x);
            state_.caretSince = state_.now;
            break;
        default:
            break;
    }
}

void InputRouter::pointerMove(float x, float y) {
    if (sliding_) {
        revalidate();
        // Checked a second time because revalidate may just have cleared it.
        if (sliding_)
            engine_.setSliderValue(*sliding_, sliderValueAt(placementOf(*sliding_).box, x));
        revalidate();
        return;
    }
    // Only vertical travel counts: from y 100, a move to 112 is still a press and 113 starts the
    // drag. Dropping held_ then keeps the release from clicking.
    if (list_ && !dragging_ && std::fabs(y - downY_) > kDragThreshold) {
        dragging_ = true;
        held_ = nullptr;
        state_.pressed = nullptr;
    }
    if (dragging_ && list_) {
        // Measured from the press rather than the last move, so errors do not add up. With a start
        // of 200 and a scale of 2, moving up 50 pixels scrolls to 225.
        list_->scrollTo(listStartY_ - (y - downY_) / placementOf(*list_).box.scale);
        return;
    }
    // A held control looks pressed only while the pointer stays over it.
    if (held_) state_.pressed = controlOf(hitTest(x, y)) == held_ ? held_ : nullptr;
}

void InputRouter::pointerUp(float x, float y) {
    revalidate();
    Widget* held = held_;
    // Decided before the fields below are cleared, since it depends on them. The clearing comes
    // before the click so that app code run by press finds no gesture in progress.
    const bool clicked = held && !dragging_ && controlOf(hitTest(x, y)) == held;
    held_ = nullptr;
    state_.pressed = nullptr;
    sliding_ = nullptr;
    list_ = nullptr;
    dragging_ = false;
    if (!clicked) return;
    if (auto* d = dynamic_cast<engine::Dropdown*>(held)) {
        engine_.scene().setSelected(d);
        // A drop-down without options is selected but opens nothing.
        if (!d->options.empty()) state_.openDropdown = d;
        return;
    }
    engine_.press(*held);
    revalidate();
}

void InputRouter::wheel(float x, float y, float notches) {
    revalidate();
    if (state_.openDropdown) return;
    if (engine::ScrollRect* list = listOf(hitTest(x, y))) list->scrollBy(-notches * kWheelStep);
}

void InputRouter::startEditing(engine::TextField& field, float x) {
    engine_.scene().setSelected(&field);
    state_.editing = &field;
    state_.caret = renderer_.caretAt(engine_.scene(), field, state_, x);
    state_.caretSince = state_.now;
    SDL_StartTextInput();
}

void InputRouter::finishEditing() {
    engine::TextField* f = state_.editing;
    // Cleared before endEdit runs, so a revalidate during that call does not end the same edit
    // twice.
    state_.editing = nullptr;
    SDL_StopTextInput();
    if (f) engine_.dispatch("input", [f] { f->endEdit(); });
}

// Offers the field the complete new text, then places the caret by what the field kept, since it
// may refuse or alter the edit.
void InputRouter::editText(std::string text, std::size_t caret) {
    engine::TextField* f = state_.editing;
    const std::string before = f->text();
    const std::size_t caretBefore = state_.caret;
    engine_.dispatch("input", [f, &text] { f->type(text); });
    revalidate();
    // Code run by the edit may have ended it or moved the focus, and the caret would then belong
    // to another field.
    if (state_.editing != f) return;
    // If 5 bytes are pasted at the end of 8 and the field cuts the result to 10, the wanted caret
    // of 13 becomes 10.
    if (f->text() == text)
        state_.caret = caret;
    else if (f->text() == before)
        state_.caret = caretBefore;  // the field refused the edit
    else
        state_.caret = std::min(caret, f->text().size());
    state_.caretSince = state_.now;
}

void InputRouter::textInput(const std::string& utf8) {
    revalidate();
    if (!state_.editing) return;
    const std::string& t = state_.editing->text();
    // substr throws when its start lies beyond the end, so the caret is capped first.
    const std::size_t c = std::min(state_.caret, t.size());
    editText(t.substr(0, c) + utf8 + t.substr(c), c + utf8.size());
}

void InputRouter::key(SDL_Keycode key, Uint16 modifiers) {
    revalidate();
    if (key == SDLK_ESCAPE && state_.openDropdown) {
        state_.openDropdown = nullptr;
        return;
    }
    if (!state_.editing) return;
    const std::string t = state_.editing->text();
    const std::size_t c = std::min(state_.caret, t.size());
    switch (key) {
        case SDLK_BACKSPACE:
            if (c > 0) {
                // Removes a whole character: in "aé" with the caret at 3, p is 1 and both bytes of
                // "é" go.
                const std::size_t p = prevChar(t, c);
                editText(t.substr(0, p) + t.substr(c), p);
            }
            break;
        case SDLK_DELETE:
            // What follows the caret is removed, so the caret keeps its place.
            if (c < t.size()) editText(t.substr(0, c) + t.substr(nextChar(t, c)), c);
            break;
        case SDLK_LEFT:
            state_.caret = prevChar(t, c);
            break;
        case SDLK_RIGHT:
            state_.caret = nextChar(t, c);
            break;
        case SDLK_HOME:
            state_.caret = 0;
            break;
        case SDLK_END:
            state_.caret = t.size();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_TAB:
        case SDLK_ESCAPE:
            finishEditing();
            break;
        case SDLK_v:
            if ((modifiers & KMOD_CTRL) && SDL_HasClipboardText()) {
                char* clip = SDL_GetClipboardText();
                const std::string pasted = clip ? clip : "";
                // SDL hands over ownership of the clipboard text, so it is freed once copied;
                // SDL_free accepts null.
                SDL_free(clip);
                editText(t.substr(0, c) + pasted + t.substr(c), c + pasted.size());
            }
            break;
        default:
            break;
    }
    state_.caretSince = state_.now;
}

}  // namespace pm::platform::desktop
