#include "gif/lzw_encoder.hpp"

#include "gif/lzw_bit_packer.hpp"
#include "gif/lzw_code_text.hpp"

namespace pm::gif {

namespace {

[[noreturn]] void throwUnknownPixel(const Pixel& pixel, std::size_t position) {
    throw std::invalid_argument("pixel " + std::to_string(position) + " (" +
                                std::to_string(pixel.Red) + ", " + std::to_string(pixel.Green) +
                                ", " + std::to_string(pixel.Blue) +
                                ") is not in the colour table");
}

// Looks pixels up with a one-entry cache: runs of one colour are common and then cost a compare.
class PixelIndexer {
public:
    PixelIndexer(std::span<const Pixel> pixels, const PixelIndexMap& colours)
        : pixels_(pixels), colours_(colours) {}

    std::uint32_t operator()(std::size_t position) {
        const std::uint32_t rgb = packRgb(pixels_[position]);
        if (rgb != lastRgb_) {
            const auto index = colours_.findPacked(rgb);
            if (!index) throwUnknownPixel(pixels_[position], position);
            lastRgb_ = rgb;
            lastIndex_ = *index;
        }
        return lastIndex_;
    }

private:
    std::span<const Pixel> pixels_;
    const PixelIndexMap& colours_;
    std::uint32_t lastRgb_ = 0xFFFFFFFFu;  // no packed colour has a top byte
    std::uint32_t lastIndex_ = 0;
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
