#pragma once
// One colour table of at most 256 colours for a whole animation. A histogram of every frame's
// colours at 6 bits a channel keeps, per bin, the count and the sum of the exact colours, so a
// bin stands for the mean of what fell into it. Median cut makes a first table (the box of
// colours with the widest spread times its weight is cut at the weighted median of its longest
// side until there are enough boxes, each giving the mean of its colours); then rounds of
// Lloyd's k-means over the bins move every colour to the mean of the bins nearest to it, which
// lowers the error of the whole table each round. A round moves colours a little, so a bin only
// looks for its nearest among the 24 colours nearest to its last one. A pixel gets the colour
// nearest to it. No
// dithering: photos that change a little from frame to frame would shimmer with it.
//
// The work comes in steps of bounded size (PaletteMaker::step), so an app can run it a step per
// drawn frame; medianCut runs them all.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif/nearest_colour.hpp"
#include "gif/pixel.hpp"

namespace pm::gif {

class ColourHistogram {
  public:
    static constexpr unsigned kBitsPerChannel = 6;
    static constexpr std::size_t kBins = std::size_t{1} << (3 * kBitsPerChannel);
    [[nodiscard]] static std::size_t binOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        constexpr unsigned drop = 8 - kBitsPerChannel;
        return (static_cast<std::size_t>(r >> drop) << (2 * kBitsPerChannel)) |
               (static_cast<std::size_t>(g >> drop) << kBitsPerChannel) |
               static_cast<std::size_t>(b >> drop);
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

    // 64-bit sums: ten years of photos put billions of pixels into the black bin alone.
    struct Bin {
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
    };
    [[nodiscard]] const Bin& bin(std::size_t index) const { return bins_[index]; }

  private:
    std::vector<Bin> bins_ = std::vector<Bin>(kBins);
};

// The chosen colours and the lookup of the nearest one.
class Palette {
  public:
    explicit Palette(std::vector<Pixel> colours);

    std::vector<Pixel> colours;  // 2..256 distinct colours

    // Index of the colour nearest to (r, g, b), searched at 7 bits a channel and remembered, so
    // each such cell is searched once.
    [[nodiscard]] std::uint8_t indexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
    [[nodiscard]] const Pixel& colourOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return colours[indexOf(r, g, b)];
    }
    // Searches ahead the cells of histogram bins from `bin` on, stopping after about `cells`
    // searches; returns the bin to go on from (ColourHistogram::kBins when through). Lookups of
    // colours the histogram had then cost no search, so coding a frame takes no longer at the
    // start than later.
    std::size_t searchAhead(const ColourHistogram& histogram, std::size_t bin,
                            std::size_t cells) const;
    // Every pixel of RGB rows to its index.
    void indicesOf(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* out) const;

  private:
    static constexpr std::uint16_t kUnknown = 0xFFFF;
    std::uint8_t search(std::uint32_t cell) const;

    NearestColour nearestColour_;
    mutable std::vector<std::uint16_t> nearest_;  // by 21-bit cell; filled as pixels come
};

// The palette of a histogram, made a bounded step at a time.
class PaletteMaker {
  public:
    // maxColours is kept within 2..256. An empty histogram gives black and white.
    explicit PaletteMaker(const ColourHistogram& histogram, std::size_t maxColours = 256);
    ~PaletteMaker();
    PaletteMaker(const PaletteMaker&) = delete;
    PaletteMaker& operator=(const PaletteMaker&) = delete;

    // Does about a frame's worth of work (a few milliseconds); true once the palette is ready.
    bool step();
    [[nodiscard]] bool done() const;
    // How far the work is, from 0 to 1.
    [[nodiscard]] float progress() const;
    // The palette; call once, when done().
    [[nodiscard]] Palette take();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The whole of PaletteMaker in one call.
[[nodiscard]] Palette medianCut(const ColourHistogram& histogram, std::size_t maxColours = 256);

}  // namespace pm::gif
