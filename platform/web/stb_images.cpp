/*
 * Converts between PNG bytes and RGBA textures with stb, entirely in memory. Both directions copy
 * the result into containers of their own and report failure by throwing std::runtime_error.
 */
#include "platform/web/stb_images.hpp"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>

// The one translation unit that holds stb's code; only PNG is built in.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma clang diagnostic pop

namespace pm::platform::web {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// stb's write callback: `context` is the output vector passed to the writer. Appending keeps the
// result right however many pieces arrive.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

Texture StbImages::decodePng(std::span<const std::uint8_t> bytes) const {
    // The length is tested first so that memcmp never reads past a short input.
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0)
        throw std::runtime_error("not a PNG file");
    // stb takes the length as an int, so a larger size has to be refused before the cast.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        throw std::runtime_error("PNG file too large");
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's
    // own count and is not used afterwards.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr)
        throw std::runtime_error(std::string("PNG cannot be decoded: ") + stbi_failure_reason());
    Texture texture(width, height);
    // The constructor sized the buffer to width * height * 4, exactly what stb allocated for four
    // channels, so the copy covers the whole picture.
    std::memcpy(texture.rgba.data(), pixels, texture.rgba.size());
    stbi_image_free(pixels);
    return texture;
}

std::vector<std::uint8_t> StbImages::encodePng(const Texture& texture, bool alpha) const {
    std::vector<std::uint8_t> out;
    if (texture.width <= 0 || texture.height <= 0) throw std::runtime_error("empty picture");
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* data = texture.rgba.data();
    int channels = 4;
    if (!alpha) {
        rgb.resize(static_cast<std::size_t>(texture.width) *
                   static_cast<std::size_t>(texture.height) * 3);
        // Drops each fourth byte: the second pixel is read from offset 4 and written to offset 3.
        for (std::size_t i = 0, j = 0; j < rgb.size(); i += 4, j += 3) {
            rgb[j] = texture.rgba[i];
            rgb[j + 1] = texture.rgba[i + 1];
            rgb[j + 2] = texture.rgba[i + 2];
        }
        data = rgb.data();
        channels = 3;
    }
    // The last argument is the row stride in bytes. Rows are packed without gaps, so a 100 pixel
    // row is 400 bytes with alpha and 300 without.
    if (stbi_write_png_to_func(appendBytes, &out, texture.width, texture.height, channels, data,
                               texture.width * channels) == 0)
        throw std::runtime_error("PNG cannot be written");
    return out;
}

}  // namespace pm::platform::web
