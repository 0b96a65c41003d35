#pragma once
// What a finger, a mouse and a keyboard do to the scene. A front end translates its platform's
// events into these calls (positions in reference-screen pixels) and draws from `state()`; the
// scenario runner's taps go through the same calls.
//
// A press finds the topmost widget under the pointer that takes input or blocks it (a control, or
// a view or image that draws something, unless it is a view that takes no input) and hands it to
// the control it belongs to; controls that are hidden or not interactable take the press and do
// nothing with it. Buttons and toggles act on
// release over them; a drag that moves far enough inside a scrolling list scrolls it instead.
// Typing edits the text field in focus; Enter, Tab or a press elsewhere ends the editing.
//
// Keys: Tab and Shift+Tab move focus through the reachable controls of what is shown that no view
// covers, in reading order (a text field takes focus by starting an edit with all its text
// selected); Enter or Space presses the focused button or toggle and opens a focused drop-down's
// list, Up and Down change its choice, Left and Right move a focused slider; Page Up and Page Down
// move the shown list by a screenful less a row, Home and End to its top and bottom (the list under
// the pointer when several are shown); Escape closes an open list, ends an edit, or else runs the
// back button of the shown view. A view can name the field that takes the keys when it is shown
// and the button that Enter presses after an edit in it. In a field: the caret keys (Shift extends
// the selection), Backspace, Delete, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V; Escape ends the edit and goes
// back at once. Up and Down change a drop-down that has focus or was the last control pressed.
// Focus is only where keys go: a press on anything but a field, or the end of an edit by Enter or
// Escape, leaves none.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/placement.hpp"
#include "engine/widgets.hpp"

namespace pm::engine {

class Engine;

// Plain text the user copies and pastes. The front end gives the system's; without one, the
// interaction keeps its own.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    [[nodiscard]] virtual std::string read() = 0;
    virtual void write(const std::string& text) = 0;
};

// What the pointer and keyboard are doing right now, as far as the look depends on it.
struct InteractionState {
    const Widget* pressed = nullptr;  // held down, pointer still over it
    TextField* editing = nullptr;
    std::size_t caret = 0;   // byte offset into editing->text(), on a character boundary
    std::size_t anchor = 0;  // the other end of the selection; == caret when nothing is selected
    double caretSince = 0;   // the caret shows solid for a moment after it moves
    Dropdown* openDropdown = nullptr;
    const Widget* focused = nullptr;  // where keys go (the focus ring); the edited field too
    double now = 0;  // monotonic seconds, for the caret's blink (set by whoever draws)
};

// Keys the engine gives a meaning to; everything else is Other.
enum class Key {
    Other,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Enter,
    Tab,
    Escape,
    Space,
    A,
    C,
    V,
    X
};
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
};

class Interaction {
  public:
    explicit Interaction(Engine& engine);

    void pointerDown(float x, float y);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);
    void wheel(float x, float y, float notches);  // positive = away from the user (scroll up)
    void textInput(const std::string& utf8);
    void key(Key key, KeyModifiers modifiers = {});

    // Forgets widgets that have left the scene or can no longer be used (called every frame and
    // after every call into the app, which may destroy or hide them).
    void revalidate();

    // The topmost widget under a point that takes or blocks input; nullptr when none.
    [[nodiscard]] Widget* hitTest(float x, float y) const;

    // Where a tap on `target` lands (the centre of its on-screen rectangle), and why it would not
    // reach it: empty when it would.
    struct TapCheck {
        float x = 0, y = 0;
        std::string problem;
    };
    [[nodiscard]] TapCheck checkTap(const Widget& target) const;

    [[nodiscard]] const InteractionState& state() const { return state_; }

    // The reachable controls of what is shown, in reading order (top to bottom, left to right):
    // the order Tab moves through.
    [[nodiscard]] std::vector<Widget*> focusOrder() const;

    // The caret position (a byte offset) nearest to screen x in a text field; the front end that
    // lays out text knows it. Without one the caret goes to the end.
    std::function<std::size_t(const TextField&, float x)> caretAt;
    // Where Ctrl+C/X put text and Ctrl+V takes it from; never null.
    void setClipboard(Clipboard* clipboard) { clipboard_ = clipboard ? clipboard : &ownClipboard_; }

  private:
    void startEditing(TextField& field, float x);
    void finishEditing();
    void editKey(Key key, KeyModifiers modifiers);
    void moveFocus(int direction);
    void focus(Widget* w);
    void runBack();
    // Enter after an edit: the submit button of the innermost view around `field` that names one.
    void submitFrom(const Widget& field);
    // Gives the keys to the field a newly shown view names.
    void focusShownViews();
    // The list keys move: the one under the pointer, else the last shown one drawn.
    [[nodiscard]] ScrollRect* keyList() const;
    [[nodiscard]] std::pair<std::size_t, std::size_t> selection() const;
    void replaceSelection(const std::string& with);
    void editText(std::string text, std::size_t caret);
    bool handleOpenList(float x, float y);
    [[nodiscard]] bool alive(const Widget* w) const;
    // Whether a press at the centre of `w` reaches it: nothing drawn over it (a view over the
    // app) takes the press. Keys reach only what a press could.
    [[nodiscard]] bool uncovered(const Widget& w) const;
    [[nodiscard]] std::size_t caretFor(const TextField& field, float x) const;

    class OwnClipboard final : public Clipboard {
      public:
        [[nodiscard]] std::string read() override { return text_; }
        void write(const std::string& text) override { text_ = text; }

      private:
        std::string text_;
    };

    Engine& engine_;
    InteractionState state_;
    OwnClipboard ownClipboard_;
    Clipboard* clipboard_ = &ownClipboard_;
    Widget* held_ = nullptr;           // pressed control, until release
    const Widget* tabFrom_ = nullptr;  // where Tab goes on from when nothing has focus
    Slider* sliding_ = nullptr;
    ScrollRect* list_ = nullptr;  // list under the press, for drag scrolling
    bool dragging_ = false;
    float downX_ = 0, downY_ = 0;
    float listStartY_ = 0;
    float pointerX_ = -1, pointerY_ = -1;       // where the pointer was last seen
    std::vector<const View*> focusViewsShown_;  // views naming a field, shown at the last look
};

// The control a hit belongs to: the widget itself or its nearest control ancestor.
[[nodiscard]] Widget* controlOf(Widget* hit);

}  // namespace pm::engine
