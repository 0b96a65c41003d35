// Our frame coder against giflib's on the same 1920 x 1080 frames. Both code one frame into
// memory, sub-block framing included, so neither pays for file I/O.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "gif/lzw_code_table.hpp"
#include "gif/lzw_encoder.hpp"
#include "gif/pixel.hpp"
#include "gif/pixel_index_map.hpp"

namespace {

using pm::gif::Pixel;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

enum Content : int { kNoise = 0, kFlat = 1, kMixed = 2 };

struct TestFrame {
    std::vector<Pixel> palette;
    std::vector<std::uint8_t> indices;  // giflib's input
    std::vector<Pixel> pixels;          // ours
};

// Noise: every pixel random. Flat: 64 x 64 blocks of one colour each, as in a UI capture.
// Mixed: flat blocks and noisy blocks in a checkerboard, as in a photo with sky.
TestFrame makeFrame(std::uint32_t colours, Content content) {
    std::mt19937 random(colours * 10 + static_cast<std::uint32_t>(content));
    TestFrame frame;
    while (frame.palette.size() < colours) {
        const Pixel pixel{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
                          static_cast<std::uint8_t>(random())};
        if (std::find(frame.palette.begin(), frame.palette.end(), pixel) == frame.palette.end()) {
            frame.palette.push_back(pixel);
        }
    }
    std::uniform_int_distribution<std::uint32_t> colour(0, colours - 1);
    constexpr int kBlock = 64;
    const int blocksPerRow = (kWidth + kBlock - 1) / kBlock;
    std::vector<std::uint8_t> blockColour(
        static_cast<std::size_t>(blocksPerRow * ((kHeight + kBlock - 1) / kBlock)));
    for (auto& c : blockColour) c = static_cast<std::uint8_t>(colour(random));
    frame.indices.resize(std::size_t{kWidth} * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int block = (y / kBlock) * blocksPerRow + x / kBlock;
            const bool noisy =
                content == kNoise || (content == kMixed && ((x / kBlock + y / kBlock) % 2 == 0));
            frame.indices[static_cast<std::size_t>(y * kWidth + x)] =
                noisy ? static_cast<std::uint8_t>(colour(random))
                      : blockColour[static_cast<std::size_t>(block)];
        }
    }
    frame.pixels.reserve(frame.indices.size());
    for (const auto index : frame.indices) frame.pixels.push_back(frame.palette[index]);
    return frame;
}

const TestFrame& frameFor(std::uint32_t colours, Content content) {
    static std::map<std::pair<std::uint32_t, int>, TestFrame> cache;
    auto [it, fresh] = cache.try_emplace({colours, content});
    if (fresh) it->second = makeFrame(colours, content);
    return it->second;
}

// Code bytes in data sub-blocks, as the writer puts them in the file.
void appendSubBlocks(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> code,
                     std::uint8_t minimumCodeSize) {
    out.push_back(minimumCodeSize);
    for (std::size_t at = 0; at < code.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, code.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), code.begin() + static_cast<std::ptrdiff_t>(at),
                   code.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);
}

void setCounters(benchmark::State& state, std::size_t bytes) {
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.counters["out_bytes"] = static_cast<double>(bytes);
}

// What CreateGIF does per frame: look every pixel's colour up, code, frame in sub-blocks.
void BM_OursFromPixels(benchmark::State& state) {
    const auto colours = static_cast<std::uint32_t>(state.range(0));
    const TestFrame& frame = frameFor(colours, static_cast<Content>(state.range(1)));
    pm::gif::PixelIndexMap map;
    for (std::uint32_t i = 0; i < colours; ++i) map.insert(frame.palette[i], i);
    const std::uint32_t entries = pm::gif::initialCodeTableEntries(colours);
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out.clear();
        const auto code = pm::gif::encodePixels(frame.pixels, map, entries);
        appendSubBlocks(out, code, pm::gif::sizeValue(entries));
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, out.size());
}

// The same coder fed colour indices, which is what giflib is given.
void BM_OursFromIndices(benchmark::State& state) {
    const auto colours = static_cast<std::uint32_t>(state.range(0));
    const TestFrame& frame = frameFor(colours, static_cast<Content>(state.range(1)));
    const std::uint32_t entries = pm::gif::initialCodeTableEntries(colours);
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out.clear();
        const auto code = pm::gif::encodeIndices(frame.indices, entries);
        appendSubBlocks(out, code, pm::gif::sizeValue(entries));
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, out.size());
}

int appendToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

void BM_Giflib(benchmark::State& state) {
    const auto colours = static_cast<std::uint32_t>(state.range(0));
    const TestFrame& frame = frameFor(colours, static_cast<Content>(state.range(1)));
    std::vector<GifColorType> table;
    for (const auto& p : frame.palette) table.push_back({p.Red, p.Green, p.Blue});
    const int bits = std::max(1, static_cast<int>(std::bit_width(colours - 1)));
    table.resize(std::size_t{1} << bits, GifColorType{0, 0, 0});
    std::vector<std::uint8_t> lines = frame.indices;  // giflib takes mutable lines
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        out.clear();
        int error = 0;
        GifFileType* gif = EGifOpen(&out, appendToVector, &error);
        ColorMapObject* map = GifMakeMapObject(static_cast<int>(table.size()), table.data());
        if (gif == nullptr || map == nullptr ||
            EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map) != GIF_OK ||
            EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr) != GIF_OK) {
            state.SkipWithError("giflib setup failed");
            break;
        }
        for (int y = 0; y < kHeight; ++y) {
            if (EGifPutLine(gif, lines.data() + std::size_t{kWidth} * static_cast<std::size_t>(y),
                            kWidth) != GIF_OK) {
                state.SkipWithError("EGifPutLine failed");
                break;
            }
        }
        GifFreeMapObject(map);
        EGifCloseFile(gif, &error);
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, out.size());
}

void cases(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"colours", "content"});
    for (const int colours : {4, 16, 256}) {
        for (const int content : {kNoise, kFlat, kMixed}) bench->Args({colours, content});
    }
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OursFromPixels)->Apply(cases);
BENCHMARK(BM_OursFromIndices)->Apply(cases);
BENCHMARK(BM_Giflib)->Apply(cases);

}  // namespace
