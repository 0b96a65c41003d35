// A day photo from its file to a texture, as the app reads it: any file is refused by its header
// or its size, or decodes to a picture within the limits; what the header refuses is never read.
#include <cstdint>

#include "core/file_io.hpp"
#include "core/picture_file.hpp"
#include "platform/common/png_codec.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace pm;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto path = fuzz::scratch() / "05.03.2021.png";
    core::writeAllBytesAtomic(path, {data, size});
    std::vector<std::uint8_t> bytes;
    try {
        bytes = core::readPngFile(path);
    } catch (const std::runtime_error&) {
        return 0;
    }
    fuzz::require(bytes.size() == size, "the file was not read whole");
    platform::Texture t;
    try {
        t = platform::decodePng(bytes);
    } catch (const platform::PngError&) {
        return 0;
    }
    fuzz::require(static_cast<std::uint64_t>(t.width) * static_cast<std::uint64_t>(t.height) <=
                      core::kMaxPicturePixels,
                  "a picture beyond the limits decoded");
    fuzz::require(size <= core::largestPngFileOf(static_cast<std::uint32_t>(t.width),
                                                 static_cast<std::uint32_t>(t.height)),
                  "a file larger than its picture allows was taken");
    return 0;
}
