// The interaction's text editing: the caret, the selection, typing and the keys of a field.
#include <algorithm>

#include "engine/engine.hpp"
#include "engine/interaction.hpp"

namespace pm::engine {
namespace {

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of a character. In "aé", three
// bytes long, offset 3 goes to 2, sees a continuation byte and ends at 1.
std::size_t prevChar(const std::string& s, std::size_t i) {
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// The mirror of prevChar: in "aé", offset 1 skips the continuation byte at 2 and gives 3, the
// size. At the end it stays there.
std::size_t nextChar(const std::string& s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

// Does not end an earlier edit; pointerDown has done so before it gets here.
void Interaction::startEditing(TextField& field, float x) {
    engine_.scene().setSelected(&field);
    state_.editing = &field;
    state_.focused = &field;
    tabFrom_ = &field;
    state_.caret = state_.anchor = caretFor(field, x);
    state_.caretSince = engine_.now();
}

// The state is cleared before endEdit runs, so a revalidate reached from there can't end the same
// edit twice. The app may destroy widgets meanwhile, so callers revalidate afterwards.
void Interaction::finishEditing() {
    TextField* f = state_.editing;
    state_.editing = nullptr;
    if (state_.focused == f) state_.focused = nullptr;
    if (f) engine_.dispatch("input", [f] { f->endEdit(); });
}

// Offers the field the whole new text and then reads back what it kept. Taken as is, the caret
// goes where asked; changed by the field, the caret is clamped to the new length.
void Interaction::editText(std::string text, std::size_t caret) {
    TextField* f = state_.editing;
    const std::string before = f->text();
    engine_.dispatch("input", [f, &text] { f->type(text); });
    revalidate();
    // The app may have ended the edit or destroyed the field, so `f` must not be read before this
    // check.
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

// Orders and clamps the two ends: anchor 5 and caret 2 give {2, 5}. Equal ends mean nothing is
// selected.
std::pair<std::size_t, std::size_t> Interaction::selection() const {
    const std::size_t size = state_.editing ? state_.editing->text().size() : 0;
    const std::size_t a = std::min(state_.anchor, size);
    const std::size_t c = std::min(state_.caret, size);
    return {std::min(a, c), std::max(a, c)};
}

// Needs an edit in progress. With "hello", bytes 1 to 3 selected and "XY" typed, the text becomes
// "hXYlo" with the caret at 3; an empty selection makes it a plain insert.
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

void Interaction::editKey(Key key, KeyModifiers modifiers) {
    // A copy, because the edits below change the field's own text.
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
            // Without Shift, a selection collapses to its near edge instead of moving the caret by
            // a character.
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
        case Key::Enter: {
            // Kept as a bare pointer and checked with alive before use, since ending the edit may
            // remove the field.
            const TextField* field = state_.editing;
            finishEditing();
            revalidate();
            if (alive(field)) submitFrom(*field);
            return;
        }
        case Key::Escape:
            // One Escape leaves the view: ending the edit alone would need a second one.
            finishEditing();
            revalidate();
            runBack();
            return;
        case Key::Tab: {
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
            // Cutting copies first, so the text reaches the clipboard even if the field refuses
            // the removal.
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
    // Restarts the caret's solid phase. Enter, Escape and Tab have returned by now, their edit
    // being over.
    state_.caretSince = engine_.now();
}

}  // namespace pm::engine
