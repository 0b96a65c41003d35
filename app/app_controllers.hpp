#pragma once
#include "engine/scene_loader.hpp"

namespace pm::app {

// Every controller class the app's scene may name, by that name.
[[nodiscard]] engine::ControllerRegistry appControllers();

}  // namespace pm::app
