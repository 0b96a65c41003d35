#include "gif/lzw_encoder.hpp"

#include <algorithm>
#include <array>

#include "gif/lzw_bit_packer.hpp"
#include "gif/lzw_code_text.hpp"

namespace pm::gif {

namespace {

[[noreturn]] void throwUnknownPixel(const Pixel& pixel, std::size_t position) {
    throw std::invalid_argument("pixel " + std::to_string(position) + " (" +
                                std::to_string(pixel.Red) + ", " + std::to_string(pixel.Green) +
                                ", " + std::to_string(pixel.Blue) + ") is not in the colour table");
}

// Looks the pixels' colours up a chunk at a time, ahead of the coder. The lookups of a chunk are
// independent of each other and overlap in the processor; interleaved with the coder, whose
// branches are unpredictable on noisy images, each one would wait for the last. A chunk of
// indices stays in the first-level cache while it is coded.
template <typename Sink>
void encodePixelsWith(std::span<const Pixel> pixels, const PixelIndexMap& colours,
                      std::uint32_t initialEntries, Sink& sink) {
    constexpr std::size_t kChunk = 8192;
    std::array<std::uint8_t, kChunk> indices;
    withLzwCoder(initialEntries, sink, [&](auto& coder) {
        for (std::size_t start = 0; start < pixels.size(); start += kChunk) {
            const auto chunk = pixels.subspan(start, std::min(kChunk, pixels.size() - start));
            const std::size_t found = colours.indicesOf(chunk, indices.data());
            if (found < chunk.size()) throwUnknownPixel(chunk[found], start + found);
            coder.feed(std::span(indices.data(), chunk.size()));
        }
    });
}

// More than the codes of a frame of `pixels` pixels, and the room the coder asks for as it goes:
// one code per pixel, a clear code for each table that fills (a table takes thousands of codes),
// the first clear code, the last and end codes, and a piece's margin.
std::size_t mostCodes(std::size_t pixels) { return pixels + pixels / 1024 + 16; }

}  // namespace

std::vector<std::uint8_t> encodeIndices(std::span<const std::uint8_t> indices,
                                        std::uint32_t initialEntries) {
    LsbBitPacker packer;
    packer.expect(mostCodes(indices.size()));
    withLzwCoder(initialEntries, packer, [indices](auto& coder) { coder.feed(indices); });
    return std::move(packer).finish();
}

std::vector<std::uint8_t> encodePixels(std::span<const Pixel> pixels, const PixelIndexMap& colours,
                                       std::uint32_t initialEntries) {
    LsbBitPacker packer;
    packer.expect(mostCodes(pixels.size()));
    encodePixelsWith(pixels, colours, initialEntries, packer);
    return std::move(packer).finish();
}

std::string encodePixelsToText(std::span<const Pixel> pixels, const PixelIndexMap& colours,
                               std::uint32_t initialEntries) {
    CodeTextSink text;
    encodePixelsWith(pixels, colours, initialEntries, text);
    return std::move(text).finish();
}

}  // namespace pm::gif
