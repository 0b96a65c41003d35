#pragma once

#include "gif/gif_file.hpp"

namespace pm::app {

// GIF files written like every other file of the app (core::AtomicFileWriter): a hidden
// temporary beside the target, flushed to disk, renamed over it, the folder flushed.
[[nodiscard]] gif::GifFileOpener appGifFiles();

}  // namespace pm::app
