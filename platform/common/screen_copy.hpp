#pragma once
#include "platform/screen.hpp"
#include "platform/texture.hpp"

namespace pm::platform {

// Copies a rectangle (y counted up from the bottom) of `screen` into `into` at (destX, destY);
// what falls outside either picture is dropped. Shared by every screen form.
void copyScreenRect(const Texture& screen, const ScreenRect& rect, Texture& into, int destX,
                    int destY);

}  // namespace pm::platform
