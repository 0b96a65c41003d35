/*
 * Converts between PNG bytes and RGBA8 textures through libspng. Decoding sets the limits first,
 * refuses an oversized picture before its texture is allocated, then reads the pixels, the chunks
 * after them and looks for the end chunk. Encoding validates the texture, drops the alpha channel
 * if asked, and copies the library's output into a vector. Failures reported by spng become
 * PngError through one helper, and the context is released on every way out.
 */
#include "platform/common/png_codec.hpp"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

namespace pm::platform {
namespace {

// IEND: zero length, type, CRC.
constexpr std::array<std::uint8_t, 12> kEndChunk = {0,   0,   0,    0,    'I',  'E',
                                                    'N', 'D', 0xAE, 0x42, 0x60, 0x82};

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Zero is spng's success code. The message joins both parts, as in "cannot decode PNG: " followed
// by spng's own text.
void check(int result, const char* what) {
    if (result != 0) throw PngError(std::string(what) + ": " + spng_strerror(result));
}

// The same words as for a file, thrown as the codec's own error.
void refuseLarge(std::uint32_t width, std::uint32_t height) {
    try {
        core::refuseLargePicture(width, height);
    } catch (const std::runtime_error& e) {
        throw PngError(e.what());
    }
}

}  // namespace

Texture decodePng(std::span<const std::uint8_t> bytes) {
    Context ctx(spng_ctx_new(0));
    if (!ctx) throw PngError("cannot decode PNG: out of memory");
    // Checksums are checked as a reader of untrusted files should; spng's default skips some.
    check(spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR), "cannot decode PNG");
    check(spng_set_image_limits(ctx.get(), kMaxPictureSide, kMaxPictureSide),
          "cannot decode PNG");
    // 64u << 20 is 67,108,864 bytes: the cap for a single chunk, then for all the chunks spng
    // keeps in memory.
    check(spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20), "cannot decode PNG");
    // spng reads from this memory without copying it, so `bytes` must stay valid until decoding
    // ends.
    check(spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()), "cannot decode PNG");

    spng_ihdr ihdr{};
    // The decoder's own refusal of a large side names no size; this one does.
    static constexpr std::array<std::uint8_t, 16> kStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A,
                                                            '\n', 0,    0,   0,   13,  'I',  'H',
                                                            'D',  'R'};
    // The 16 fixed bytes and two 4-byte sizes make 24. Shorter or different data skips this and is
    // left to spng to judge.
    if (bytes.size() >= 24 && std::equal(kStart.begin(), kStart.end(), bytes.begin())) {
        const auto be = [&](std::size_t at) {
            return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
                   std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
        };
        // Width and height are big-endian: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
        refuseLarge(be(16), be(20));
    }
    check(spng_get_ihdr(ctx.get(), &ihdr), "cannot decode PNG");
    refuseLarge(ihdr.width, ihdr.height);
    std::size_t size = 0;
    check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), "cannot decode PNG");
    Texture texture(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    // spng writes `size` bytes into the texture, so both must agree: 640 x 480 needs 1,228,800.
    if (texture.rgba.size() != size) throw PngError("cannot decode PNG: unexpected image size");
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha; without it those pixels would come out
    // opaque.
    check(spng_decode_image(ctx.get(), texture.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS),
          "cannot decode PNG");
    // The decoder stops once it has the pixels; a file cut short after them still lacks its
    // end chunk, and is refused like any other torn file.
    check(spng_decode_chunks(ctx.get()), "cannot decode PNG");
    if (std::find_end(bytes.begin(), bytes.end(), kEndChunk.begin(), kEndChunk.end()) ==
        bytes.end())
        throw PngError("cannot decode PNG: no end chunk");
    return texture;
}

std::vector<std::uint8_t> encodePng(const Texture& texture, bool alpha) {
    // The signs are tested before the casts, since -1 would turn into 4294967295.
    if (texture.width <= 0 || texture.height <= 0 ||
        static_cast<std::uint32_t>(texture.width) > kMaxPictureSide ||
        static_cast<std::uint32_t>(texture.height) > kMaxPictureSide ||
        texture.rgba.size() !=
            static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4)
        throw PngError("cannot encode PNG: the texture has no valid size");

    const auto width = static_cast<std::size_t>(texture.width);
    const auto height = static_cast<std::size_t>(texture.height);
    std::vector<std::uint8_t> rgb;
    if (!alpha) {
        rgb.reserve(width * height * 3);
        // Keeps three bytes of every four: 10, 20, 30, 255 becomes 10, 20, 30.
        for (std::size_t i = 0; i < texture.rgba.size(); i += 4)
            rgb.insert(rgb.end(), texture.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                       texture.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    // Binds to one of the two vectors without copying pixels.
    const std::vector<std::uint8_t>& pixels = alpha ? texture.rgba : rgb;

    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) throw PngError("cannot encode PNG: out of memory");
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1), "cannot encode PNG");
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(texture.width);
    ihdr.height = static_cast<std::uint32_t>(texture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    check(spng_set_ihdr(ctx.get(), &ihdr), "cannot encode PNG");
    // SPNG_FMT_PNG means the pixels already have the header's layout, so the colour type set above
    // must match `pixels`. Finalizing writes the end chunk.
    check(spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE),
          "cannot encode PNG");

    std::size_t length = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
    check(error, "cannot encode PNG");
    if (buffer == nullptr) throw PngError("cannot encode PNG: no output");
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(begin, begin + length);
    // The buffer belongs to the caller once fetched; freeing the context would not release it.
    std::free(buffer);
    return out;
}

}  // namespace pm::platform
