#pragma once
#include <filesystem>

#include "platform/texture.hpp"

namespace pm::platform::desktop {

// Writes the picture as an RGB PNG file (creating its folder); throws std::runtime_error when it
// cannot be written.
void writeScreenshot(const Texture& picture, const std::filesystem::path& file);

}  // namespace pm::platform::desktop
