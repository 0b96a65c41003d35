/*
 * Turns a picture file into a texture, choosing the decoder by the file's first bytes, not by its
 * extension, and reports a refused file by throwing.
 */
#include "app/over_app/shared_picture.hpp"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "core/file_io.hpp"
#include "gif/gif_first_frame.hpp"

namespace pm::app {

platform::Texture readSharedPicture(const platform::Images& images,
                                    const std::filesystem::path& file) {
    // Checked before reading: a FIFO would block the frame loop, a huge file its memory.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw std::runtime_error("not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    // Tested before the limit: on failure file_size returns the largest uintmax_t, which would
    // otherwise be reported as a file too large.
    if (ec) throw std::runtime_error(ec.message());
    if (size > kMaxSharedPictureBytes)
        throw std::runtime_error("a file of " + std::to_string(size) + " bytes is too large");
    const std::vector<std::uint8_t> bytes = core::readAllBytes(file);
    constexpr std::string_view kGif = "GIF8";
    platform::Texture texture;
    // The size is tested first, since equal would read past the end of a shorter file.
    if (bytes.size() >= kGif.size() && std::equal(kGif.begin(), kGif.end(), bytes.begin())) {
        gif::FirstFrame frame = gif::readFirstFrame(bytes);
        texture.width = frame.width;
        texture.height = frame.height;
        texture.rgba = std::move(frame.rgba);
    } else {
        texture = images.decodePng(bytes);
    }
    texture.apply();
    return texture;
}

}  // namespace pm::app
