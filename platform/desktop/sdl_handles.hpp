#pragma once
// The SDL handles and shapes the desktop's own panels draw with, from the SDL rasterizer's
// library, under the desktop's namespace.

#include "platform/sdl_render/picture_cache.hpp"
#include "platform/sdl_render/sdl_handles.hpp"
#include "platform/sdl_render/shapes.hpp"

namespace pm::platform::desktop {
using namespace sdl_render;
}  // namespace pm::platform::desktop
