#pragma once
#include "platform/screen.hpp"
#include "platform/texture.hpp"

namespace pm::platform {

// Copies a rectangle of `screen` into `into`, as a phone's read-back of the drawn screen does:
// both the rectangle and the destination are counted from the lower-left corner, y up; the
// rectangle's lower-left pixel lands at (destX, destY) of `into`. Pictures keep their rows top to
// bottom, so a rectangle reaching the screen's top edge fills the texture from its top row. What
// falls outside either picture is dropped. Shared by every screen form.
void copyScreenRect(const Texture& screen, const ScreenRect& rect, Texture& into, int destX,
                    int destY);

}  // namespace pm::platform
