// The progress view's figures from three years of DayLogs (it must open in well under 100 ms),
// against the floor of reading each file's first bytes; and a time-lapse of a year of 640 x 480
// photos (it must take under 10 s), against the floor of only decoding those photos.
//
//   progress_bench          prints the figures; compare each with its floor beside it
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/progress/time_lapse.hpp"
#include "core/day_key.hpp"
#include "core/file_io.hpp"
#include "core/progress_days.hpp"
#include "fake_culture.hpp"
#include "platform/common/png_codec.hpp"

namespace {

namespace fs = std::filesystem;
using pm::core::LocalDateTime;

constexpr int kLoggedDays = 1095;
constexpr int kPhotos = 365;
const LocalDateTime kToday{2024, 3, 1, 20, 0, 0};

struct Folder {
    fs::path root = fs::temp_directory_path() / ("pressmark-progress-bench-" + std::to_string(::getpid()));
    fs::path data = root / "Data";
    fs::path pics = root / "Pics";

    Folder() {
        fs::create_directories(data);
        fs::create_directories(pics);
        const auto today = pm::core::dayNumberOf(kToday);
        for (int i = 0; i < kLoggedDays; ++i) {
            if (i % 17 == 5) continue;  // a few gaps, as real use has
            const auto key = pm::core::dayKey(pm::core::dateOfDayNumber(today - i));
            std::ofstream(data / key) << (i * 37 % 1400) << "\n25;07:05PM\n25;08:10PM\n";
        }
        // A year of photos whose colours drift from day to day, like a room's light does.
        for (int i = 0; i < kPhotos; ++i) {
            pm::platform::Texture t(640, 480);
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x) {
                    auto* p = &t.rgba[(static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 4];
                    p[0] = static_cast<std::uint8_t>((x + i) % 256);
                    p[1] = static_cast<std::uint8_t>((y * 2 + i * 3) % 256);
                    p[2] = static_cast<std::uint8_t>((x ^ y) % 256);
                    p[3] = 255;
                }
            const auto key = pm::core::dayKey(pm::core::dateOfDayNumber(today - i));
            pm::core::writeAllBytesAtomic(pics / (key + ".png"), pm::platform::encodePng(t, false));
        }
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const Folder& folder() {
    static const Folder f;
    return f;
}

void chartFigures(benchmark::State& state) {
    const pm::core::testing::FakeCulture culture;
    const auto today = pm::core::dayNumberOf(kToday);
    for (auto _ : state) {
        const auto days = pm::core::readDailyTotals(folder().data.string(), culture);
        const auto summary = pm::core::summarise(days, today, 365);
        benchmark::DoNotOptimize(summary.bestStreak);
    }
}

void chartFloor(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(folder().data)) {
            char buffer[64];
            std::ifstream in(entry.path(), std::ios::binary);
            in.read(buffer, sizeof buffer);
            bytes += static_cast<std::size_t>(in.gcount());
        }
        benchmark::DoNotOptimize(bytes);
    }
}

void timeLapseOfAYear(benchmark::State& state) {
    const fs::path out = folder().root / "timelapse.gif";
    for (auto _ : state) {
        pm::app::TimeLapseBuilder builder;
        for (const auto& photo : pm::app::listDailyPhotos(folder().pics)) {
            const auto t = pm::platform::decodePng(pm::core::readAllBytes(photo.file));
            builder.addFrame(t.width, t.height, t.rgba.data(), static_cast<float>(photo.day % 4) * 90.0f, "3/1/2024",
                             "2024-03-01");
        }
        builder.write(out);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

void decodeFloor(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& photo : pm::app::listDailyPhotos(folder().pics)) {
            const auto t = pm::platform::decodePng(pm::core::readAllBytes(photo.file));
            benchmark::DoNotOptimize(t.rgba.data());
        }
}

}  // namespace

BENCHMARK(chartFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(chartFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(timeLapseOfAYear)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(decodeFloor)->Unit(benchmark::kSecond)->Iterations(1);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)folder();  // made before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
