/*
 * Encodes a picture as PNG in memory, then writes it to disk over the old content.
 */
#include "platform/desktop/screenshot.hpp"

#include <fstream>
#include <stdexcept>

#include "platform/common/png_codec.hpp"

namespace pm::platform::desktop {

void writeScreenshot(const Texture& picture, const std::filesystem::path& file) {
    const auto bytes = encodePng(picture, false);
    // A bare file name has no parent path, so no folder is created.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace pm::platform::desktop
