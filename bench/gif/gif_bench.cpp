// Our frame coder against giflib's on the same 1920 x 1080 frames, and our colour lookup against
// a plain per-pixel hash lookup. Ours starts from RGB pixels, as CreateGIF does; giflib is given
// the colour indices it needs. Both code one frame into memory, sub-block framing included, so
// neither pays for file I/O. After the runs a table gives each case's medians, the ratio and
// the lookup bound (the time every pixel's colour takes to look up in a plain hash table).
//
//   gif_bench                              all cases, 5 interleaved repetitions
//   gif_bench --benchmark_filter=256/      the usual Google Benchmark flags
#include <gif_lib.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <span>
#include <string>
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
constexpr double kGoal = 3.0;  // giflib's time over ours, at least

enum Content : int { kNoise, kFlat, kPhoto };
constexpr const char* kContentNames[] = {"noise", "flat", "photo"};

struct TestFrame {
    std::vector<Pixel> palette;
    std::vector<std::uint8_t> indices;  // giflib's input
    std::vector<Pixel> pixels;          // ours
};

// A ramp of distinct colours, as a palette quantised from a photo would be.
std::vector<Pixel> rampPalette(std::uint32_t colours) {
    std::vector<Pixel> palette;
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint32_t level = i * 255 / (colours - 1);
        palette.push_back({static_cast<std::uint8_t>(level),
                           static_cast<std::uint8_t>(40 + level * 3 / 4),
                           static_cast<std::uint8_t>(255 - level / 2)});
    }
    return palette;
}

// Noise: every pixel random. Flat: 64 x 64 blocks of one colour each, as in a UI capture.
// Photo: smooth light and shade with sensor grain of about 1 % of the full range, quantised to
// the palette without dithering: ragged edges between long runs with few colours, short runs
// that flicker between neighbouring levels with many.
TestFrame makeFrame(std::uint32_t colours, Content content) {
    std::mt19937 random(colours * 10 + static_cast<std::uint32_t>(content));
    TestFrame frame;
    frame.palette = rampPalette(colours);
    std::uniform_int_distribution<std::uint32_t> colour(0, colours - 1);
    std::uniform_real_distribution<double> grain(-1.5 / 255, 1.5 / 255);
    constexpr int kBlock = 64;
    const int blocksPerRow = (kWidth + kBlock - 1) / kBlock;
    std::vector<std::uint8_t> blockColour(
        static_cast<std::size_t>(blocksPerRow * ((kHeight + kBlock - 1) / kBlock)));
    for (auto& c : blockColour) c = static_cast<std::uint8_t>(colour(random));
    frame.indices.resize(std::size_t{kWidth} * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t index = 0;
            switch (content) {
                case kNoise:
                    index = colour(random);
                    break;
                case kFlat:
                    index = blockColour[static_cast<std::size_t>((y / kBlock) * blocksPerRow +
                                                                 x / kBlock)];
                    break;
                case kPhoto: {
                    const double light = 0.5 + 0.3 * std::sin(x / 310.0) * std::cos(y / 240.0) +
                                         0.15 * (x + y) / (kWidth + kHeight) -
                                         0.1 * std::sin((x - 2 * y) / 95.0);
                    const double level = (light + grain(random)) * colours;
                    index = static_cast<std::uint32_t>(
                        std::clamp(level, 0.0, static_cast<double>(colours - 1)));
                    break;
                }
            }
            frame.indices[static_cast<std::size_t>(y * kWidth + x)] =
                static_cast<std::uint8_t>(index);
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
    if (bytes > 0) state.counters["out_bytes"] = static_cast<double>(bytes);
}

pm::gif::PixelIndexMap mapOf(const std::vector<Pixel>& palette) {
    pm::gif::PixelIndexMap map;
    for (std::uint32_t i = 0; i < palette.size(); ++i) map.insert(palette[i], i);
    return map;
}

// What CreateGIF does per frame: look every pixel's colour up, code, frame in sub-blocks.
void oursFromPixels(benchmark::State& state, std::uint32_t colours, Content content) {
    const TestFrame& frame = frameFor(colours, content);
    const pm::gif::PixelIndexMap map = mapOf(frame.palette);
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

// The same coder fed colour indices, as giflib is: the coder's share of the time.
void oursFromIndices(benchmark::State& state, std::uint32_t colours, Content content) {
    const TestFrame& frame = frameFor(colours, content);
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

void giflib(benchmark::State& state, std::uint32_t colours, Content content) {
    const TestFrame& frame = frameFor(colours, content);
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

// The floor: one pass that reads every pixel's colour index and does next to nothing with it.
void onePass(benchmark::State& state, std::uint32_t colours, Content content) {
    const TestFrame& frame = frameFor(colours, content);
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const auto index : frame.indices) sum = sum * 31 + index;
        benchmark::DoNotOptimize(sum);
    }
    setCounters(state, 0);
}

// The wait: one table load per pixel whose address depends on what the load before it found, as
// a coder's lookup of (current code, index) depends on the code that the last lookup found. No
// table upkeep and no output: what any coder costs whose every pixel waits for the one before.
// A coder whose branches guess right may do better, as its pixels after a sequence ends do not
// wait; where they cannot guess (many short sequences), this is the least it can cost.
void dependentLookups(benchmark::State& state, std::uint32_t colours, Content content) {
    const TestFrame& frame = frameFor(colours, content);
    constexpr std::uint32_t kCodes = pm::gif::LzwCodeTable::kMaxEntries;
    std::mt19937 random(7);
    std::vector<std::uint32_t> next(kCodes);  // 16 KiB: in the first-level cache
    for (auto& code : next) code = random() % kCodes;
    std::array<std::uint32_t, 256> spread{};
    for (std::uint32_t i = 0; i < spread.size(); ++i)
        spread[i] = (i * 0x9E3779B1u) >> (32 - std::countr_zero(kCodes));
    for (auto _ : state) {
        std::uint32_t code = 0;
        for (const auto index : frame.indices) code = next[code ^ spread[index]];
        benchmark::DoNotOptimize(code);
    }
    setCounters(state, 0);
}

// Our colour lookup over the frame.
void lookup(benchmark::State& state, std::uint32_t colours, Content content) {
    const TestFrame& frame = frameFor(colours, content);
    const pm::gif::PixelIndexMap map = mapOf(frame.palette);
    std::vector<std::uint8_t> out(frame.pixels.size());
    for (auto _ : state) {
        if (map.indicesOf(frame.pixels, out.data()) != frame.pixels.size()) {
            state.SkipWithError("a colour was not found");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, 0);
}

// The bound: one lookup per pixel in a plain open-addressing table, keyed by the packed colour,
// at the same load as ours.
void plainHashLookup(benchmark::State& state, std::uint32_t colours, Content content) {
    const TestFrame& frame = frameFor(colours, content);
    constexpr unsigned kBits = 12;
    std::vector<std::uint32_t> keys(1u << kBits, 0);  // colour + 1; 0 is free
    std::vector<std::uint8_t> values(keys.size(), 0);
    const auto slotOf = [](std::uint32_t rgb) { return (rgb * 0x9E3779B1u) >> (32 - kBits); };
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint32_t rgb = pm::gif::packRgb(frame.palette[i]);
        std::uint32_t slot = slotOf(rgb);
        while (keys[slot] != 0) slot = (slot + 1) & ((1u << kBits) - 1);
        keys[slot] = rgb + 1;
        values[slot] = static_cast<std::uint8_t>(i);
    }
    std::vector<std::uint8_t> out(frame.pixels.size());
    for (auto _ : state) {
        const std::uint32_t* k = keys.data();
        const std::uint8_t* v = values.data();
        std::uint8_t* o = out.data();
        bool missing = false;
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
            const std::uint32_t key = pm::gif::packRgb(frame.pixels[i]) + 1;
            std::uint32_t slot = slotOf(key - 1);
            while (k[slot] != key) {
                if (k[slot] == 0) {
                    missing = true;
                    break;
                }
                slot = (slot + 1) & ((1u << kBits) - 1);
            }
            o[i] = v[slot];
        }
        if (missing) {
            state.SkipWithError("a colour was not found");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    setCounters(state, 0);
}

struct Kind {
    const char* name;
    void (*run)(benchmark::State&, std::uint32_t, Content);
};
constexpr Kind kKinds[] = {
    {"ours", oursFromPixels},   {"giflib", giflib},         {"lookup", lookup},
    {"bound", plainHashLookup}, {"coder", oursFromIndices}, {"floor", onePass},
    {"wait", dependentLookups},
};
constexpr std::uint32_t kColourCounts[] = {4, 16, 256};

std::string caseName(std::uint32_t colours, int content) {
    return std::to_string(colours) + "/" + kContentNames[content];
}

// Keeps each benchmark's median CPU time per iteration, in milliseconds, for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            if (const auto out = run.counters.find("out_bytes"); out != run.counters.end())
                bytes_[run.run_name.function_name] = out->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // NaN when the benchmark did not run.
    double median(const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? std::nan("") : found->second;
    }

    double bytes(const std::string& name) const {
        const auto found = bytes_.find(name);
        return found == bytes_.end() ? std::nan("") : found->second;
    }

  private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> bytes_;
};

void printSummary(const SummaryReporter& reporter) {
    std::printf(
        "\nmedian CPU ms per 1920x1080 frame; ratio = giflib / ours (goal >= %.1f); lookup = our\n"
        "colour lookup, bound = a plain per-pixel hash lookup (goal: lookup <= bound); floor = "
        "one\n"
        "pass over the pixels; wait = one table load per pixel that waits for the last one's "
        "result;\n"
        "size = our output over giflib's\n",
        kGoal);
    std::printf("%-12s %8s %8s %7s %5s %8s %8s %8s %8s %8s %7s\n", "case", "ours", "giflib",
                "ratio", "goal", "coder", "lookup", "bound", "floor", "wait", "size");
    for (const auto colours : kColourCounts) {
        for (int content = kNoise; content <= kPhoto; ++content) {
            const std::string name = caseName(colours, content);
            const auto time = [&](const char* kind) { return reporter.median(name + "/" + kind); };
            const double ours = time("ours");
            const double yardstick = time("giflib");
            const double ratio = yardstick / ours;
            const bool ran = std::any_of(std::begin(kKinds), std::end(kKinds),
                                         [&](const Kind& k) { return !std::isnan(time(k.name)); });
            if (!ran) continue;
            std::printf("%-12s %8.2f %8.2f %7.2f %5s %8.2f %8.2f %8.2f %8.3f %8.2f %7.4f\n",
                        name.c_str(), ours, yardstick, ratio,
                        std::isnan(ratio) ? "-"
                        : ratio >= kGoal  ? "met"
                                          : "MISS",
                        time("coder"), time("lookup"), time("bound"), time("floor"), time("wait"),
                        reporter.bytes(name + "/ours") / reporter.bytes(name + "/giflib"));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Interleaved repetitions, so that a change in the machine's load hits every kind alike.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    for (std::string* flag : {&repetitions, &interleave, &aggregates}) {
        const std::string prefix = flag->substr(0, flag->find('='));
        const bool given = std::any_of(args.begin() + 1, args.end(), [&](const char* arg) {
            return std::string(arg).rfind(prefix, 0) == 0;
        });
        if (!given) args.insert(args.begin() + 1, flag->data());
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    for (const auto colours : kColourCounts) {
        for (int content = kNoise; content <= kPhoto; ++content) {
            for (const Kind& kind : kKinds) {
                const auto c = static_cast<Content>(content);
                benchmark::RegisterBenchmark(
                    (caseName(colours, content) + "/" + kind.name).c_str(),
                    [kind, colours, c](benchmark::State& state) { kind.run(state, colours, c); })
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    // Frames, their pixels and the coders' tables, for the whole run.
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the run: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024);
    benchmark::Shutdown();
    return 0;
}
