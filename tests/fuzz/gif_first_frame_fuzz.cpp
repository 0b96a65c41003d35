// The GIF first-frame reader: any bytes give a frame or throw std::runtime_error; a frame fills
// its screen, which is within the size limit, with opaque or fully transparent pixels.
#include <cstdint>
#include <stdexcept>

#include "gif/gif_first_frame.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gif::FirstFrame f;
    try {
        f = gif::readFirstFrame({data, size});
    } catch (const std::runtime_error&) {
        return 0;
    }
    const auto pixels = static_cast<std::uint64_t>(f.width) * static_cast<std::uint64_t>(f.height);
    fuzz::require(pixels > 0 && pixels <= gif::kMaxFirstFramePixels,
                  "a screen outside the limits was read");
    fuzz::require(f.rgba.size() == pixels * 4, "the pixels do not fill the screen");
    for (std::size_t i = 3; i < f.rgba.size(); i += 4)
        fuzz::require(f.rgba[i] == 0 || f.rgba[i] == 255, "a pixel half transparent");
    return 0;
}
