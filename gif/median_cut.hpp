#pragma once
// One colour table of at most 256 colours for a whole animation, by median cut over a histogram
// of every frame's colours at 5 bits a channel: the box of colours with the widest spread times
// its weight is cut at the weighted median of its longest side until there are enough boxes,
// and each box gives the mean of the colours counted in it. No dithering: photos that change a
// little from frame to frame would shimmer with it.

#include <array>
#include <cstdint>
#include <vector>

#include "gif/pixel.hpp"

namespace pm::gif {

class ColourHistogram {
  public:
    static constexpr std::size_t kBins = 1u << 15;
    [[nodiscard]] static std::size_t binOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return (static_cast<std::size_t>(r >> 3) << 10) | (static_cast<std::size_t>(g >> 3) << 5) |
               static_cast<std::size_t>(b >> 3);
    }
    void add(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        Bin& bin = bins_[binOf(r, g, b)];
        ++bin.count;
        bin.r += r;
        bin.g += g;
        bin.b += b;
    }
    // Every pixel of RGB rows.
    void addAll(const std::uint8_t* rgb, std::size_t pixels);

    struct Bin {
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    [[nodiscard]] const Bin& bin(std::size_t index) const { return bins_[index]; }

  private:
    std::vector<Bin> bins_ = std::vector<Bin>(kBins);
};

struct Palette {
    std::vector<Pixel> colours;  // 2..maxColours distinct colours
    // The colour of every histogram bin, as an index into `colours`.
    std::vector<std::uint8_t> indexOfBin;

    [[nodiscard]] const Pixel& colourOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return colours[indexOfBin[ColourHistogram::binOf(r, g, b)]];
    }
};

// maxColours is kept within 2..256. An empty histogram gives black and white.
[[nodiscard]] Palette medianCut(const ColourHistogram& histogram, std::size_t maxColours = 256);

}  // namespace pm::gif
