#include "gif/gif_first_frame.hpp"

#include "gif/gif_frame_reader.hpp"

namespace pm::gif {

FirstFrame readFirstFrame(std::span<const std::uint8_t> bytes) {
    GifFrameReader reader(bytes);
    reader.next();  // throws when there is no image
    return {reader.width(), reader.height(), reader.rgba()};
}

}  // namespace pm::gif
