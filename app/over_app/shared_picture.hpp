#pragma once
// The picture a share sheet previews: a PNG (a comparison) or a GIF's first frame (a time-lapse).

#include <filesystem>

#include "platform/images.hpp"
#include "platform/texture.hpp"

namespace pm::app {

// The largest file read for a preview; a bigger one is refused before it is read.
inline constexpr std::uintmax_t kMaxSharedPictureBytes = 64u << 20;

// Throws, saying why, for a file that is not a regular file (a FIFO, a folder), is too large, or
// holds neither a readable PNG nor a readable GIF.
[[nodiscard]] platform::Texture readSharedPicture(const platform::Images& images,
                                                  const std::filesystem::path& file);

}  // namespace pm::app
