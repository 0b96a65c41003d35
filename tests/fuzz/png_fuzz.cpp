// The PNG decoder: any bytes decode or throw PngError; a decoded picture is within the size
// limits, and encodes and decodes back to the same pixels.
#include <cstdint>

#include "platform/common/png_codec.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Texture t;
    try {
        t = platform::decodePng({data, size});
    } catch (const platform::PngError&) {
        return 0;
    }
    fuzz::require(t.width > 0 && t.height > 0 &&
                      static_cast<std::uint32_t>(t.width) <= platform::kMaxPictureSide &&
                      static_cast<std::uint32_t>(t.height) <= platform::kMaxPictureSide,
                  "a picture outside the limits decoded");
    fuzz::require(t.rgba.size() == static_cast<std::size_t>(t.width) *
                                       static_cast<std::size_t>(t.height) * 4,
                  "the pixels do not fill the picture");
    const auto back = platform::decodePng(platform::encodePng(t));
    fuzz::require(back.rgba == t.rgba, "a decoded picture does not survive encoding");
    return 0;
}
