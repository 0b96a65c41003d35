// The GIF frame-by-frame reader: any bytes give frames or throw std::runtime_error; every frame
// fills its screen, within the size limit, with opaque or fully transparent pixels, and going
// back gives the first frame again.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "gif/gif_frame_reader.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

namespace {
// Enough to go round a short animation; a long one is cut off here.
constexpr int kMostFrames = 8;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        gif::GifFrameReader reader({data, size});
        const auto pixels = static_cast<std::uint64_t>(reader.width()) *
                            static_cast<std::uint64_t>(reader.height());
        fuzz::require(pixels > 0 && pixels <= gif::kMaxFramePixels,
                      "a screen outside the limits was read");
        std::vector<std::uint8_t> first;
        for (int i = 0; i < kMostFrames; ++i) {
            if (!reader.next()) {
                reader.rewind();
                if (!reader.next()) fuzz::require(false, "no frame after going back");
                fuzz::require(reader.rgba() == first, "another first frame after going back");
                continue;
            }
            if (reader.framesDrawn() == 1) first = reader.rgba();
            fuzz::require(reader.rgba().size() == pixels * 4, "the pixels do not fill the screen");
            fuzz::require(reader.delay() >= 0 && reader.delay() <= 65535, "a delay out of range");
            for (std::size_t p = 3; p < reader.rgba().size(); p += 4)
                fuzz::require(reader.rgba()[p] == 0 || reader.rgba()[p] == 255,
                              "a pixel half transparent");
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
