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

// Turns pixels into colour indices a chunk at a time, ahead of the coder. The lookups of a chunk
// are independent of each other and overlap in the processor; interleaved with the coder, whose
// branches are unpredictable on noisy images, each one would wait for the last.
class PixelIndexer {
  public:
    PixelIndexer(std::span<const Pixel> pixels, const PixelIndexMap& colours)
        : pixels_(pixels), colours_(colours) {}

    // Positions must come in increasing order, as the coder asks for them.
    std::uint32_t operator()(std::size_t position) {
        if (position >= chunkEnd_) refill(position);
        return chunk_[position - chunkStart_];
    }

  private:
    static constexpr std::size_t kChunk = 4096;

    void refill(std::size_t position) {
        chunkStart_ = position;
        chunkEnd_ = std::min(position + kChunk, pixels_.size());
        const auto chunk = pixels_.subspan(chunkStart_, chunkEnd_ - chunkStart_);
        const std::size_t found = colours_.indicesOf(chunk, chunk_.data());
        if (found < chunk.size()) throwUnknownPixel(chunk[found], chunkStart_ + found);
    }

    std::span<const Pixel> pixels_;
    const PixelIndexMap& colours_;
    std::array<std::uint8_t, kChunk> chunk_{};
    std::size_t chunkStart_ = 0;
    std::size_t chunkEnd_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeIndices(std::span<const std::uint8_t> indices,
                                        std::uint32_t initialEntries) {
    LsbBitPacker packer;
    encodeLzwCodes(
        indices.size(), [indices](std::size_t i) -> std::uint32_t { return indices[i]; },
        initialEntries, packer);
    return std::move(packer).finish();
}

std::vector<std::uint8_t> encodePixels(std::span<const Pixel> pixels, const PixelIndexMap& colours,
                                       std::uint32_t initialEntries) {
    LsbBitPacker packer;
    encodeLzwCodes(pixels.size(), PixelIndexer(pixels, colours), initialEntries, packer);
    return std::move(packer).finish();
}

std::string encodePixelsToText(std::span<const Pixel> pixels, const PixelIndexMap& colours,
                               std::uint32_t initialEntries) {
    CodeTextSink text;
    encodeLzwCodes(pixels.size(), PixelIndexer(pixels, colours), initialEntries, text);
    return std::move(text).finish();
}

}  // namespace pm::gif
