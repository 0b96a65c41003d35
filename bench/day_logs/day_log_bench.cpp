// Reading three years of DayLogs the way the history list does (list the Data folder by creation
// time, then each day's total and number of sessions) against the floor: readdir, one stat and one
// read per file. Also the day's total of one oversized log, where only line 1 is read.
//
//   day_log_bench          prints the figures and then ours / floor
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/culture_formats.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "fake_culture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kDays = 1100;

using PlainCulture = pm::core::testing::FakeCulture;

// A Data folder of kDays logs of five sessions each, and one log of 16 MB, made once.
struct Folder {
    fs::path root =
        fs::temp_directory_path() / ("pressmark-day-log-bench-" + std::to_string(::getpid()));
    fs::path data = root / "Data";
    fs::path oversized = root / "oversized";

    Folder() {
        fs::create_directories(data);
        for (int day = 0; day < kDays; ++day) {
            char name[16];
            std::snprintf(name, sizeof name, "%02d.%02d.%04d", day % 28 + 1, day / 28 % 12 + 1,
                          2020 + day / 336);
            std::ofstream(data / name) << "125\n25;07:05PM\n25;08:10PM\n25;09:15PM\n25;10:20PM\n"
                                          "25;11:25PM\n";
        }
        std::ofstream out(oversized);
        out << "125\n";
        const std::string entry = "25;07:05PM\n";
        for (std::size_t size = 4; size < (std::size_t{16} << 20); size += entry.size())
            out << entry;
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

// What the history list reads: every log in creation order, its total and its sessions.
void ours(benchmark::State& state) {
    const PlainCulture culture;
    const std::string data = folder().data.string();
    for (auto _ : state) {
        std::int64_t total = 0;
        std::size_t sessions = 0;
        for (const auto& file : pm::core::listDayLogs(data)) {
            const auto summary = pm::core::readDayLogSummary(file.fullPath.string());
            if (summary.totalText) total += culture.parseInt(*summary.totalText);
            sessions += summary.entries;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(sessions);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}

// The same the way the readers used to: a listing that asks for each file's kind and then for its
// times, and every file split into lines to count them.
void before(benchmark::State& state) {
    const PlainCulture culture;
    for (auto _ : state) {
        std::vector<pm::core::FileRecord> files;
        for (const auto& entry : fs::directory_iterator(folder().data)) {
            if (!entry.is_regular_file()) continue;
            files.push_back({entry.path().filename().string(), entry.path(),
                             pm::core::creationTimeUtc(entry.path())});
        }
        std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return a.creationTimeNs < b.creationTimeNs;
        });
        std::int64_t total = 0;
        std::size_t sessions = 0;
        for (const auto& file : files) {
            const auto lines = pm::core::readAllLines(file.fullPath);
            total += pm::core::totalOf(lines, culture);
            sessions += lines.size() - 1;
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(sessions);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}

// The floor: the system calls any reader of these files needs, and nothing else.
void floorOfCalls(benchmark::State& state) {
    const std::string data = folder().data.string();
    for (auto _ : state) {
        DIR* dir = ::opendir(data.c_str());
        if (dir == nullptr) {
            state.SkipWithError("cannot list the folder");
            break;
        }
        std::size_t bytes = 0;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC);
            char buffer[4096];
            const ssize_t n = fd >= 0 ? ::read(fd, buffer, sizeof buffer) : 0;
            if (fd >= 0) ::close(fd);
            bytes += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}

void totalOfOversized(benchmark::State& state) {
    const PlainCulture culture;
    const std::string path = folder().oversized.string();
    for (auto _ : state) benchmark::DoNotOptimize(pm::core::readTotal(path, culture));
}

void totalOfOversizedBefore(benchmark::State& state) {
    const PlainCulture culture;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            pm::core::totalOf(pm::core::readAllLines(folder().oversized), culture));
}

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!run.error_occurred && (median || single))
                medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double operator[](const std::string& name) const {
        const auto found = medians_.find(name);
        return found == medians_.end() ? std::nan("") : found->second;
    }

  private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("history/ours", ours)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("history/floor", floorOfCalls)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("history/before", before)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("oversized/total", totalOfOversized)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("oversized/total_before", totalOfOversizedBefore)
        ->Unit(benchmark::kMicrosecond);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\n%d day logs, CPU ms: ours %.2f, floor %.2f (readdir, stat, read), before %.2f;"
        " ours / floor = %.2f\n",
        kDays, reporter["history/ours"], reporter["history/floor"], reporter["history/before"],
        reporter["history/ours"] / reporter["history/floor"]);
    std::printf("total of a 16 MB day log: %.1f us (before: %.1f us)\n",
                reporter["oversized/total"], reporter["oversized/total_before"]);
    benchmark::Shutdown();
    return 0;
}
