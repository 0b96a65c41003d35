#pragma once
// What the pointer and keyboard are doing right now, as far as the look depends on it: the control
// held down, the text field being edited and its caret, the drop-down whose list is open.

#include <cstddef>
#include <string>

#include "platform/engine/widgets.hpp"

namespace pm::platform::desktop {

struct InteractionState {
    const engine::Widget* pressed = nullptr;  // held down, pointer still over it
    engine::TextField* editing = nullptr;
    std::size_t caret = 0;  // byte offset into editing->text(), on a character boundary
    double caretSince = 0;  // the caret shows solid for a moment after it moves
    engine::Dropdown* openDropdown = nullptr;
    double now = 0;  // monotonic seconds, for the caret's blink
};

// A toast as drawn: its text and how opaque it is (fading in and out).
struct ToastView {
    std::string text;
    float opacity = 1;
};

}  // namespace pm::platform::desktop
