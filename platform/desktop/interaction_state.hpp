#pragma once
// What the renderer draws besides the scene: the engine's interaction state (held control, caret,
// open drop-down) and the toasts.

#include <string>

#include "engine/interaction.hpp"

namespace pm::platform::desktop {

using engine::InteractionState;

// A toast as drawn: its text and how opaque it is (fading in and out).
struct ToastView {
    std::string text;
    float opacity = 1;
};

}  // namespace pm::platform::desktop
