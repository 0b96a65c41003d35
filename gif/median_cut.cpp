/*
 * Reduces a colour histogram to a small palette and a lookup from histogram bin to palette index.
 * It starts with one box around the used bins and keeps splitting the box with the largest product
 * of spread and weight. Each final box is averaged to one colour, and bins without pixels are then
 * matched to the nearest colour. A box caches its weight and extent, so it has to be measured
 * again whenever its bins change.
 */
#include "gif/median_cut.hpp"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace pm::gif {

namespace {

struct Box {
    std::vector<std::uint16_t> bins;  // non-empty bins inside
    std::uint64_t weight = 0;
    std::array<int, 3> lo{}, hi{};  // 5-bit extent per channel

    // Channel 0 is in bits 10 to 14, channel 1 in bits 5 to 9, channel 2 in bits 0 to 4: bin
    // 0x7C00 reads as 31, 0, 0.
    int channel(std::uint16_t bin, int c) const { return (bin >> (10 - 5 * c)) & 31; }
    void measure(const ColourHistogram& h) {
        weight = 0;
        lo = {31, 31, 31};
        hi = {0, 0, 0};
        for (const auto bin : bins) {
            weight += h.bin(bin).count;
            for (int c = 0; c < 3; ++c) {
                lo[static_cast<std::size_t>(c)] = std::min(lo[static_cast<std::size_t>(c)], channel(bin, c));
                hi[static_cast<std::size_t>(c)] = std::max(hi[static_cast<std::size_t>(c)], channel(bin, c));
            }
        }
    }
    // On a tie the lower channel number wins, because only a strictly larger extent replaces it.
    int longest() const {
        int best = 0;
        for (int c = 1; c < 3; ++c)
            if (hi[static_cast<std::size_t>(c)] - lo[static_cast<std::size_t>(c)] >
                hi[static_cast<std::size_t>(best)] - lo[static_cast<std::size_t>(best)])
                best = c;
        return best;
    }
    int spread() const {
        const int c = longest();
        return hi[static_cast<std::size_t>(c)] - lo[static_cast<std::size_t>(c)];
    }
};

// Rounds to nearest, halves upwards: sum 7 over count 2 gives 4. The count must not be 0, which
// holds here since boxes contain only bins that have pixels.
std::uint8_t mean(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint8_t>((sum + count / 2) / count);
}

}  // namespace

void ColourHistogram::addAll(const std::uint8_t* rgb, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3) add(rgb[0], rgb[1], rgb[2]);
}

Palette medianCut(const ColourHistogram& histogram, std::size_t maxColours) {
    // The upper bound keeps palette indices within one byte.
    maxColours = std::clamp<std::size_t>(maxColours, 2, 256);
    std::vector<Box> boxes(1);
    for (std::size_t bin = 0; bin < ColourHistogram::kBins; ++bin)
        if (histogram.bin(bin).count) boxes[0].bins.push_back(static_cast<std::uint16_t>(bin));
    boxes[0].measure(histogram);
    // An empty histogram leaves no boxes, so the loop below ends at once and the palette consists
    // of the two fillers.
    if (boxes[0].bins.empty()) boxes.clear();

    while (boxes.size() < maxColours) {
        // The box whose cut helps most: wide and heavily used.
        std::size_t pick = boxes.size();
        double score = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A single bin cannot be divided further, however heavy it is.
            if (boxes[i].bins.size() < 2) continue;
            const double s = static_cast<double>(boxes[i].spread()) *
                             static_cast<double>(boxes[i].weight);
            if (pick == boxes.size() || s > score) {
                pick = i;
                score = s;
            }
        }
        if (pick == boxes.size()) break;  // every box is a single bin
        Box& box = boxes[pick];
        const int c = box.longest();
        std::sort(box.bins.begin(), box.bins.end(), [&](std::uint16_t a, std::uint16_t b) {
            return box.channel(a, c) < box.channel(b, c);
        });
        // The weighted median, kept off both ends so each half holds a bin.
        std::uint64_t seen = 0;
        std::size_t cut = 1;
        // Counts 5, 1, 1 stop at cut 1, since 5 is already half of 7. Counts 1, 1, 6 run to the
        // limit, cut 2, which leaves the heavy bin alone in the upper half.
        for (; cut < box.bins.size() - 1; ++cut) {
            seen += histogram.bin(box.bins[cut - 1]).count;
            if (seen * 2 >= box.weight) break;
        }
        Box upper;
        upper.bins.assign(box.bins.begin() + static_cast<std::ptrdiff_t>(cut), box.bins.end());
        box.bins.resize(cut);
        box.measure(histogram);
        upper.measure(histogram);
        // Comes last because growing the vector can move its elements and leave the reference to
        // the split box dangling.
        boxes.push_back(std::move(upper));
    }

    Palette palette;
    palette.indexOfBin.assign(ColourHistogram::kBins, 0);
    std::unordered_map<Pixel, std::uint8_t> indexOf;
    // Boxes whose averages round to the same colour share one entry, so the palette holds no
    // duplicates.
    const auto indexFor = [&](const Pixel& p) {
        const auto [it, added] =
            indexOf.emplace(p, static_cast<std::uint8_t>(palette.colours.size()));
        if (added) palette.colours.push_back(p);
        return it->second;
    };
    std::vector<bool> counted(ColourHistogram::kBins, false);
    for (const Box& box : boxes) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (const auto bin : box.bins) {
            r += histogram.bin(bin).r;
            g += histogram.bin(bin).g;
            b += histogram.bin(bin).b;
        }
        const std::uint8_t index =
            indexFor(Pixel{mean(r, box.weight), mean(g, box.weight), mean(b, box.weight)});
        for (const auto bin : box.bins) {
            palette.indexOfBin[bin] = index;
            counted[bin] = true;
        }
    }
    // A table needs two colours at least.
    for (const Pixel filler : {Pixel{0, 0, 0}, Pixel{255, 255, 255}})
        if (palette.colours.size() < 2) indexFor(filler);

    // Colours no frame had still get their nearest, so a lookup never lands on a stray entry.
    for (std::size_t bin = 0; bin < ColourHistogram::kBins; ++bin) {
        if (counted[bin]) continue;
        // Distances are taken from the middle of the bin's range of 8 values: channel value 0
        // stands for 4, and 31 for 252.
        const int r = static_cast<int>((bin >> 10) & 31) * 8 + 4;
        const int g = static_cast<int>((bin >> 5) & 31) * 8 + 4;
        const int b = static_cast<int>(bin & 31) * 8 + 4;
        int best = std::numeric_limits<int>::max();
        for (std::size_t i = 0; i < palette.colours.size(); ++i) {
            const auto& p = palette.colours[i];
            const int d = (p.Red - r) * (p.Red - r) + (p.Green - g) * (p.Green - g) +
                          (p.Blue - b) * (p.Blue - b);
            // Equal distances keep the lower index.
            if (d < best) {
                best = d;
                palette.indexOfBin[bin] = static_cast<std::uint8_t>(i);
            }
        }
    }
    return palette;
}

}  // namespace pm::gif
