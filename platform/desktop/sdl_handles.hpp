#pragma once
// The SDL handles and the reference screen's size the desktop's window code uses, from the SDL
// rasterizer's library.

#include "platform/sdl_render/sdl_handles.hpp"

namespace pm::platform::desktop {

using sdl_render::kScreenHeight;
using sdl_render::kScreenWidth;
using sdl_render::RendererPtr;
using sdl_render::SdlTexturePtr;
using sdl_render::SurfacePtr;
using sdl_render::WindowPtr;

}  // namespace pm::platform::desktop
