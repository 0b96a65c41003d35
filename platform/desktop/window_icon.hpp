#pragma once
// The window's own icon, for desktops that take it from the window rather than from the
// launcher's icon name (X11 task bars, window switchers).

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pm::platform::desktop {

// The first of `candidates` that is a readable PNG becomes the window's icon. Returns why none
// did (empty when one did); a missing icon costs nothing else.
std::string setWindowIcon(SDL_Window* window, const std::vector<std::filesystem::path>& candidates);

}  // namespace pm::platform::desktop
