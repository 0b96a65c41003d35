#include "gif/median_cut.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "gif/nearest_colour.hpp"

namespace pm::gif {

namespace {

constexpr unsigned kBits = ColourHistogram::kBitsPerChannel;
constexpr unsigned kLevels = 1u << kBits;
// Rounds of k-means. Each lowers the error; past about ten the gain is a few hundredths of a dB.
constexpr int kRounds = 10;
// Colours a bin is compared with in a round of k-means: its own and those nearest to it.
constexpr std::size_t kNeighbours = 24;
// Distance computations per step: a few milliseconds.
constexpr std::size_t kWorkPerStep = std::size_t{3} << 20;
// Bins gone through per step of median cut, a few milliseconds' worth.
constexpr std::size_t kCutWorkPerStep = std::size_t{1} << 19;

unsigned channelOf(std::uint32_t bin, std::size_t c) {
    return (bin >> (kBits * static_cast<unsigned>(2 - c))) & (kLevels - 1);
}

std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0l, 255l));
}

}  // namespace

void ColourHistogram::addAll(const std::uint8_t* rgb, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3) add(rgb[0], rgb[1], rgb[2]);
}

// ---- Palette -----------------------------------------------------------------------------------

Palette::Palette(std::vector<Pixel> chosen) : colours(std::move(chosen)) {
    nearestColour_.assign(colours.size(), [&](std::size_t k, int c) {
        const Pixel& p = colours[k];
        return 4 * static_cast<std::int32_t>(c == 0 ? p.Red : c == 1 ? p.Green : p.Blue);
    });
}

std::uint8_t Palette::search(std::uint32_t cell) const {
    // The cell's centre: its two levels' mean.
    const auto centre = [](std::uint32_t level) {
        return static_cast<std::int32_t>(level) * 8 + 2;
    };
    return static_cast<std::uint8_t>(nearestColour_.find(
        centre((cell >> 14) & 127), centre((cell >> 7) & 127), centre(cell & 127)));
}

std::uint8_t Palette::indexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    if (nearest_.empty()) nearest_.assign(std::size_t{1} << 21, kUnknown);
    const std::uint32_t cell = (static_cast<std::uint32_t>(r >> 1) << 14) |
                               (static_cast<std::uint32_t>(g >> 1) << 7) |
                               static_cast<std::uint32_t>(b >> 1);
    std::uint16_t& known = nearest_[cell];
    if (known == kUnknown) known = search(cell);
    return static_cast<std::uint8_t>(known);
}

std::size_t Palette::searchAhead(const ColourHistogram& histogram, std::size_t bin,
                                 std::size_t cells) const {
    static_assert(ColourHistogram::kBitsPerChannel == 6, "a bin holds 2 x 2 x 2 cells");
    if (nearest_.empty()) nearest_.assign(std::size_t{1} << 21, kUnknown);
    std::size_t searched = 0;
    for (; bin < ColourHistogram::kBins && searched < cells; ++bin) {
        if (histogram.bin(bin).count == 0) continue;
        const auto r = static_cast<std::uint32_t>((bin >> 12) & 63) * 2;
        const auto g = static_cast<std::uint32_t>((bin >> 6) & 63) * 2;
        const auto b = static_cast<std::uint32_t>(bin & 63) * 2;
        for (std::uint32_t i = 0; i < 8; ++i) {
            const std::uint32_t cell =
                ((r + (i >> 2)) << 14) | ((g + ((i >> 1) & 1)) << 7) | (b + (i & 1));
            if (nearest_[cell] == kUnknown) nearest_[cell] = search(cell);
        }
        searched += 8;
    }
    return bin;
}

void Palette::indicesOf(const std::uint8_t* rgb, std::size_t pixels, std::uint8_t* out) const {
    for (std::size_t i = 0; i < pixels; ++i, rgb += 3) out[i] = indexOf(rgb[0], rgb[1], rgb[2]);
}

// ---- PaletteMaker ------------------------------------------------------------------------------

struct PaletteMaker::State {
    // A box of bins: a range of `order`, its weight and its extent at each channel.
    struct Box {
        std::size_t begin, end;
        double weight = 0;
        std::array<unsigned, 3> lo{}, hi{};
        std::size_t longest() const {
            std::size_t best = 0;
            for (std::size_t c = 1; c < 3; ++c)
                if (hi[c] - lo[c] > hi[best] - lo[best]) best = c;
            return best;
        }
        unsigned spread() const { return hi[longest()] - lo[longest()]; }
    };

    // The histogram's non-empty bins: their bin number, mean colour and weight.
    std::vector<std::uint32_t> bins;
    std::vector<float> pr, pg, pb;
    std::vector<double> weight;
    std::size_t maxColours = 256;

    // Median cut: the bins in box order, and the boxes so far.
    std::vector<std::uint32_t> order;
    std::vector<Box> boxes;
    // The table being refined, as channel arrays.
    std::vector<float> cr, cg, cb;
    // A round's sums per colour, and how far through the bins the round is.
    std::vector<double> sumR, sumG, sumB, sumW;
    // Each bin's colour so far (at first its box's), and each colour's nearest colours: a bin
    // only looks among those of its colour, since a round moves colours a little.
    std::vector<std::uint8_t> assigned;
    std::vector<std::uint8_t> neighbours;
    std::size_t cursor = 0;
    int round = 0;
    bool cut = false;
    bool ready = false;

    void measure(Box& box) const;
    // Cuts boxes until about `work` bins were gone through; true once there are enough.
    bool medianCut(std::size_t work);
    void refine(std::size_t points);
};

void PaletteMaker::State::measure(Box& box) const {
    box.weight = 0;
    box.lo = {kLevels, kLevels, kLevels};
    box.hi = {0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const std::uint32_t bin = bins[order[i]];
        box.weight += weight[order[i]];
        for (std::size_t c = 0; c < 3; ++c) {
            box.lo[c] = std::min(box.lo[c], channelOf(bin, c));
            box.hi[c] = std::max(box.hi[c], channelOf(bin, c));
        }
    }
}

bool PaletteMaker::State::medianCut(std::size_t work) {
    if (order.empty() && !bins.empty()) {
        order.resize(bins.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        boxes.push_back({0, bins.size()});
        measure(boxes[0]);
        return false;  // that pass over every bin was this step's work
    }
    std::size_t done = 0;
    while (boxes.size() < maxColours && done < work) {
        // The box whose cut helps most: wide and heavily used.
        std::size_t pick = boxes.size();
        double score = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            const double s = static_cast<double>(boxes[i].spread()) * boxes[i].weight;
            if (pick == boxes.size() || s > score) {
                pick = i;
                score = s;
            }
        }
        if (pick == boxes.size()) break;  // every box is a single bin
        Box& box = boxes[pick];
        // A cut goes over its box three times; one that would overrun the step waits for the
        // next, unless it is the step's first.
        const std::size_t cost = 3 * (box.end - box.begin);
        if (done > 0 && done + cost > work) return false;
        done += cost;
        const std::size_t c = box.longest();
        // The weighted median of the longest side, from the weight at each of its levels; the
        // cut goes between levels, so each half keeps at least one bin.
        std::array<double, kLevels> atLevel{};
        for (std::size_t i = box.begin; i < box.end; ++i)
            atLevel[channelOf(bins[order[i]], c)] += weight[order[i]];
        unsigned cutAt = box.lo[c] + 1;
        double seen = atLevel[box.lo[c]];
        while (cutAt < box.hi[c] && seen * 2 < box.weight) seen += atLevel[cutAt++];
        const auto middle =
            std::partition(order.begin() + static_cast<std::ptrdiff_t>(box.begin),
                           order.begin() + static_cast<std::ptrdiff_t>(box.end),
                           [&](std::uint32_t p) { return channelOf(bins[p], c) < cutAt; });
        Box upper{static_cast<std::size_t>(middle - order.begin()), box.end};
        box.end = upper.begin;
        measure(box);
        measure(upper);
        boxes.push_back(upper);
    }
    if (done >= work && boxes.size() < maxColours) return false;
    assigned.assign(bins.size(), 0);
    for (const Box& box : boxes) {
        for (std::size_t i = box.begin; i < box.end; ++i)
            assigned[order[i]] = static_cast<std::uint8_t>(cr.size());
        double r = 0, g = 0, b = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const std::uint32_t p = order[i];
            r += static_cast<double>(pr[p]) * weight[p];
            g += static_cast<double>(pg[p]) * weight[p];
            b += static_cast<double>(pb[p]) * weight[p];
        }
        cr.push_back(static_cast<float>(r / box.weight));
        cg.push_back(static_cast<float>(g / box.weight));
        cb.push_back(static_cast<float>(b / box.weight));
    }
    order = {};
    boxes = {};
    return true;
}

void PaletteMaker::State::refine(std::size_t points) {
    const std::size_t count = cr.size();
    const std::size_t near = std::min(kNeighbours, count);
    if (cursor == 0) {
        sumR.assign(count, 0);
        sumG.assign(count, 0);
        sumB.assign(count, 0);
        sumW.assign(count, 0);
        // Each colour's nearest colours, itself first: where its bins may go this round.
        neighbours.assign(count * near, 0);
        std::vector<std::pair<float, std::uint8_t>> byDistance(count);
        for (std::size_t k = 0; k < count; ++k) {
            for (std::size_t j = 0; j < count; ++j) {
                const float dr = cr[k] - cr[j], dg = cg[k] - cg[j], db = cb[k] - cb[j];
                byDistance[j] = {j == k ? -1.0f : dr * dr + dg * dg + db * db,
                                 static_cast<std::uint8_t>(j)};
            }
            std::partial_sort(byDistance.begin(),
                              byDistance.begin() + static_cast<std::ptrdiff_t>(near),
                              byDistance.end());
            for (std::size_t i = 0; i < near; ++i) neighbours[k * near + i] = byDistance[i].second;
        }
    }
    const std::size_t end = std::min(bins.size(), cursor + points);
    for (std::size_t p = cursor; p < end; ++p) {
        const std::uint8_t* candidates = &neighbours[std::size_t{assigned[p]} * near];
        std::uint32_t k = candidates[0];
        float best = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < near; ++i) {
            const std::uint32_t j = candidates[i];
            const float dr = pr[p] - cr[j], dg = pg[p] - cg[j], db = pb[p] - cb[j];
            const float d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                k = j;
            }
        }
        assigned[p] = static_cast<std::uint8_t>(k);
        sumR[k] += static_cast<double>(pr[p]) * weight[p];
        sumG[k] += static_cast<double>(pg[p]) * weight[p];
        sumB[k] += static_cast<double>(pb[p]) * weight[p];
        sumW[k] += weight[p];
    }
    cursor = end;
    if (cursor < bins.size()) return;
    // A colour no bin chose keeps its place.
    for (std::size_t k = 0; k < count; ++k) {
        if (sumW[k] == 0) continue;
        cr[k] = static_cast<float>(sumR[k] / sumW[k]);
        cg[k] = static_cast<float>(sumG[k] / sumW[k]);
        cb[k] = static_cast<float>(sumB[k] / sumW[k]);
    }
    cursor = 0;
    ++round;
}

PaletteMaker::PaletteMaker(const ColourHistogram& histogram, std::size_t maxColours)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.maxColours = std::clamp<std::size_t>(maxColours, 2, 256);
    std::size_t used = 0;
    for (std::uint32_t bin = 0; bin < ColourHistogram::kBins; ++bin)
        used += histogram.bin(bin).count != 0 ? 1u : 0u;
    s.bins.reserve(used);
    s.pr.reserve(used);
    s.pg.reserve(used);
    s.pb.reserve(used);
    s.weight.reserve(used);
    for (std::uint32_t bin = 0; bin < ColourHistogram::kBins; ++bin) {
        const auto& b = histogram.bin(bin);
        if (b.count == 0) continue;
        const double n = static_cast<double>(b.count);
        s.bins.push_back(bin);
        s.pr.push_back(static_cast<float>(static_cast<double>(b.r) / n));
        s.pg.push_back(static_cast<float>(static_cast<double>(b.g) / n));
        s.pb.push_back(static_cast<float>(static_cast<double>(b.b) / n));
        s.weight.push_back(n);
    }
}

PaletteMaker::~PaletteMaker() = default;

bool PaletteMaker::step() {
    State& s = *state_;
    if (s.ready) return true;
    if (!s.cut) {
        if (!s.medianCut(kCutWorkPerStep)) return false;
        s.cut = true;
        // As few bins as colours are each a colour already.
        if (s.bins.size() <= s.maxColours) s.round = kRounds;
        return false;
    }
    if (s.round < kRounds) {
        s.refine(std::max<std::size_t>(1, kWorkPerStep / kNeighbours));
        return false;
    }
    s.ready = true;
    return true;
}

bool PaletteMaker::done() const {
    return state_->ready;
}

float PaletteMaker::progress() const {
    const State& s = *state_;
    if (s.ready) return 1.0f;
    if (!s.cut) return 0.0f;
    const double round =
        s.round +
        (s.bins.empty() ? 0.0 : static_cast<double>(s.cursor) / static_cast<double>(s.bins.size()));
    return static_cast<float>(std::min(1.0, (1.0 + round) / (1.0 + kRounds)));
}

Palette PaletteMaker::take() {
    State& s = *state_;
    std::vector<Pixel> colours;
    std::unordered_set<std::uint32_t> seen;
    const auto keep = [&](const Pixel& p) {
        if (seen.insert(packRgb(p)).second) colours.push_back(p);
    };
    for (std::size_t k = 0; k < s.cr.size(); ++k)
        keep({toByte(static_cast<double>(s.cr[k])), toByte(static_cast<double>(s.cg[k])),
              toByte(static_cast<double>(s.cb[k]))});
    // A table needs two colours at least.
    for (const Pixel filler : {Pixel{0, 0, 0}, Pixel{255, 255, 255}})
        if (colours.size() < 2) keep(filler);
    return Palette(std::move(colours));
}

Palette medianCut(const ColourHistogram& histogram, std::size_t maxColours) {
    PaletteMaker maker(histogram, maxColours);
    while (!maker.step()) {
    }
    return maker.take();
}

}  // namespace pm::gif
