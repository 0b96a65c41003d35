// The progress view's figures from three years of DayLogs (it must open in well under 100 ms),
// against the floor of reading each file's first bytes; and time-lapses of a year and of ten
// years of 640 x 480 photos: wall time, peak memory above the program at rest, the longest single
// step (the view runs one per drawn frame), and the PSNR of frames 0, 1/4, 1/2, 3/4 and the last
// against the unquantised frames, beside ffmpeg (palettegen + paletteuse, no dithering) when it
// is installed, and beside the floor of only decoding the photos twice.
//
//   progress_bench                       chart figures, then time-lapses of 365 and 3650 photos
//   PRESSMARK_TIMELAPSE_PHOTOS=365 progress_bench   only that many photos
#include <gif_lib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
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

// Three years of 365 days counted back from kToday. The gaps left by Folder take out 65 of them,
// so 1030 files are written.
constexpr int kLoggedDays = 1095;
const LocalDateTime kToday{2024, 3, 1, 20, 0, 0};

// The DayLogs both chart benchmarks read, written once by the constructor and removed by the
// destructor. The process id in the path keeps two runs at the same time out of each other's
// files.
struct Folder {
    fs::path root =
        fs::temp_directory_path() / ("pressmark-progress-bench-" + std::to_string(::getpid()));
    fs::path data = root / "Data";

    Folder() {
        fs::create_directories(data);
        const auto today = pm::core::dayNumberOf(kToday);
        for (int i = 0; i < kLoggedDays; ++i) {
            if (i % 17 == 5) continue;  // a few gaps, as real use has
            const auto key = pm::core::dayKey(pm::core::dateOfDayNumber(today - i));
            // The first line varies by day but stays within 0 to 1399: day 100 gets 3700 % 1400 =
            // 900. The stream is a temporary, so each file is flushed and closed before the next
            // one is opened.
            std::ofstream(data / key) << (i * 37 % 1400) << "\n25;07:05PM\n25;08:10PM\n";
        }
    }
    ~Folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const Folder& folder() {
    // Built on the first call and destroyed at normal exit. main makes that first call itself, so
    // writing the files does not count in whichever benchmark runs first.
    static const Folder f;
    return f;
}

// Each iteration reads the whole folder again and then summarises it, so the time covers the file
// reading as well as the arithmetic. Compare it with chartFloor, which opens the same files and
// parses nothing.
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
            // The files are at most 27 bytes, shorter than the buffer, so the read stops at the
            // end of the file and sets the stream's fail state. gcount still gives the bytes that
            // arrived, which is why it is used and not the stream's state.
            bytes += static_cast<std::size_t>(in.gcount());
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// ---- Time-lapse ---------------------------------------------------------------------------

struct Photos {
    fs::path folder;
    // Writes one PNG a day, going back from kToday, each named by its day key. The count in the
    // folder name keeps the 365 and 3650 sets apart within one process.
    explicit Photos(int count)
        : folder(fs::temp_directory_path() /
                 ("pressmark-timelapse-bench-" + std::to_string(::getpid()) + "-" +
                  std::to_string(count))) {
        fs::create_directories(folder);
        const auto today = pm::core::dayNumberOf(kToday);
        // Photos whose colours drift from day to day, like a room's light does, with a
        // subject that moves a little.
        pm::platform::Texture t(640, 480);
        for (int i = 0; i < count; ++i) {
            for (int y = 0; y < t.height; ++y)
                for (int x = 0; x < t.width; ++x) {
                    auto* p =
                        &t.rgba[(static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) *
                                4];
                    // The subject is a disc of radius 120 whose centre moves one pixel to the
                    // right each day and jumps back after 40: photo 45 has it at x = 325.
                    const int dx = x - 320 - (i % 40), dy = y - 240;
                    const bool subject = dx * dx + dy * dy < 120 * 120;
                    // The background wraps at 256, so it has sharp edges as well as slopes: x =
                    // 300 in photo 200 gives 100 + 200 = 300, stored as 44. Within the disc, y
                    // stays between 121 and 359, so the red runs from 170 down to 111 and cannot
                    // go below zero.
                    p[0] = static_cast<std::uint8_t>(subject ? 200 - (y / 4) : (x / 3 + i) % 256);
                    p[1] =
                        static_cast<std::uint8_t>(subject ? 150 - (x / 8) : (y / 2 + i * 3) % 256);
                    p[2] = static_cast<std::uint8_t>(subject ? 120 : (x ^ y) % 256);
                    p[3] = 255;
                }
            const auto key = pm::core::dayKey(pm::core::dateOfDayNumber(today - i));
            pm::core::writeAllBytesAtomic(folder / (key + ".png"),
                                          pm::platform::encodePng(t, false));
        }
    }
    ~Photos() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Kilobytes from /proc/self/status: VmRSS (now) or VmHWM (the peak since the last reset).
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    // The field is passed with its colon, and the + 1 steps over the character after it. atol then
    // skips the padding and stops at the unit, so only the number is read.
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    return -1;
}

// Writing 5 makes Linux set the peak back to the present resident size, so a later VmHWM reading
// covers only what ran after this call.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Owns the decoded pixels that photo() only points into, so it must outlive the use of that
// result. In load(p).photo() passed straight to a call, the temporary lives until the call's full
// expression ends, which is long enough; storing the photo for later would leave its pointer
// dangling.
struct Loaded {
    pm::platform::Texture texture;
    pm::app::TimeLapsePhoto photo() const {
        return {texture.width, texture.height, texture.rgba.data(), 0.0f, "3/1/2024", "2024-03-01"};
    }
};

// Reads and decodes the file anew on each call and keeps nothing, so the passes over the photos
// hold one decoded photo at a time and pay for decoding in each pass.
Loaded load(const pm::app::DailyPhoto& photo) {
    return {pm::platform::decodePng(pm::core::readAllBytes(photo.file))};
}

// The common reference: ffmpeg is fed these very pixels, and both tools' output is compared with
// them, so the PSNR shows what the palette and the GIF cost and not the scaling before it.
std::vector<std::uint8_t> unquantised(const pm::app::DailyPhoto& photo) {
    return pm::app::timeLapseFrame(load(photo).photo(), pm::app::TimeLapseBuilder::kSide).rgb;
}

// RGB frames of a GIF with one global table and whole frames, as ours are.
std::vector<std::vector<std::uint8_t>> decodeOurs(const fs::path& path) {
    std::vector<std::vector<std::uint8_t>> frames;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // An empty list stands for an unreadable file; ours() then records NaN for each sampled frame.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) return frames;
    // Only the global table is looked up and frames are not laid over each other. A GIF with local
    // tables would get wrong colours here, and one with partial frames would give sizes that
    // psnr() rejects, which is why ffmpeg's file is decoded another way.
    const ColorMapObject* map = gif->SColorMap;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        std::vector<std::uint8_t> rgb;
        const int n = image.ImageDesc.Width * image.ImageDesc.Height;
        rgb.reserve(static_cast<std::size_t>(n) * 3);
        for (int p = 0; p < n; ++p) {
            const GifColorType c = map->Colors[image.RasterBits[p]];
            rgb.insert(rgb.end(), {c.Red, c.Green, c.Blue});
        }
        frames.push_back(std::move(rgb));
    }
    DGifCloseFile(gif, &error);
    return frames;
}

// Peak signal-to-noise ratio in dB over all channel bytes, higher being closer. If every byte is
// off by 5, the mean square error is 25 and the result is 10 * log10(65025 / 25), about 34.15.
// Sizes that differ, or empty input, give NaN; identical input would give infinity, so 99 is
// returned in its place.
double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return std::nan("");
    double error = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        error += d * d;
    }
    const double mse = error / static_cast<double>(a.size());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The figures of one tool on one set of photos. ffmpeg() leaves the steps and the longest step
// empty, because its work cannot be timed step by step from outside; printRun() then shows a dash.
struct Run {
    double wallMs = 0;
    double peakMiB = 0;  // above the program at rest
    double longestStepMs = 0;
    std::string longestStep;
    std::map<std::string, std::vector<double>> steps;  // ms of each step, by kind
    std::uintmax_t bytes = 0;
    std::vector<double> psnr;  // at the sampled frames
};

std::vector<std::size_t> sampledFrames(std::size_t count) {
    // Whole-number division rounds down: 365 photos give frames 0, 91, 182, 273 and 364. The count
    // must be at least 1, since count - 1 is unsigned; very small counts repeat frames.
    return {0, count / 4, count / 2, count * 3 / 4, count - 1};
}

// Drives the builder in the order it is used in: every photo into the palette, choosePalette()
// until it reports true, begin(), every photo again as a frame in the same order, then finish().
// The steps are timed one by one, and the wall time spans them all.
Run ours(const std::vector<pm::app::DailyPhoto>& photos, const fs::path& out) {
    Run run;
    // Taken before the peak is reset, as the baseline that the peak is measured against.
    const long restKb = statusKb("VmRSS:");
    resetPeak();
    // Runs one step, files its time under its kind and keeps the longest of all kinds. It hands
    // back the step's result, so steps with nothing to return give a dummy 0.
    const auto timed = [&](const char* what, auto&& work) {
        const auto start = Clock::now();
        auto result = work();
        const double ms = msSince(start);
        run.steps[what].push_back(ms);
        if (ms > run.longestStepMs) {
            run.longestStepMs = ms;
            run.longestStep = what;
        }
        return result;
    };
    const auto start = Clock::now();
    {
        pm::app::TimeLapseBuilder builder;
        for (const auto& photo : photos)
            timed("colours of a photo", [&] {
                builder.addToPalette(load(photo).photo());
                return 0;
            });
        // Choosing the colours is split over several calls, and each call counts as a step of its
        // own, as the view would run it. The loop's body is empty because the condition does the
        // work.
        while (!timed("choosing colours", [&] { return builder.choosePalette(); })) {
        }
        timed("starting the file", [&] {
            builder.begin(out);
            return 0;
        });
        for (const auto& photo : photos)
            timed("a frame", [&] {
                builder.addFrame(load(photo).photo());
                return 0;
            });
        timed("finishing the file", [&] {
            builder.finish();
            return 0;
        });
    }
    run.wallMs = msSince(start);
    // Read before the GIF is decoded below, since decodeOurs() holds every frame in memory and
    // would raise the peak far above the builder's own.
    run.peakMiB = static_cast<double>(statusKb("VmHWM:") - restKb) / 1024.0;
    run.bytes = fs::file_size(out);
    const auto frames = decodeOurs(out);
    for (const auto i : sampledFrames(photos.size()))
        run.psnr.push_back(i < frames.size() ? psnr(frames[i], unquantised(photos[i]))
                                             : std::nan(""));
    return run;
}

bool haveFfmpeg() {
    // The shell returns a non-zero status when the command is not found, so a missing program and
    // a failing one look alike.
    return std::system("ffmpeg -version > /dev/null 2>&1") == 0;
}

// Runs `argv` with `feed` writing its standard input; the child's peak memory in `peakKb`.
int runWithInput(const std::vector<std::string>& argv, const std::function<void(int)>& feed,
                 long& peakKb) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t child = ::fork();
    // The child makes the pipe's read end its standard input and closes both original ends. If it
    // kept the write end open, it would itself count as a writer and never see the end of its
    // input.
    if (child == 0) {
        ::dup2(pipeFds[0], 0);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // execvp wants a null-terminated array of mutable pointers; these borrow from argv, which
        // outlives the call. If the exec fails, _exit(127) leaves without running static
        // destructors, so the child does not delete the folder the parent still uses.
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    ::close(pipeFds[0]);
    // Runs while the child reads, and blocks whenever the pipe is full, so the feeding goes at the
    // child's pace. Closing the write end afterwards is what tells the child that the input is
    // over; waiting before that would hang both.
    feed(pipeFds[1]);
    ::close(pipeFds[1]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    // wait4 reports this one child's usage, in kilobytes on Linux, so the second run's figure does
    // not carry over the first's.
    peakKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives nothing when ffmpeg is missing or one of its runs fails. The wall time includes decoding
// and preparing the photos for each of the two runs, as the builder's time includes it for its two
// passes.
std::optional<Run> ffmpeg(const std::vector<pm::app::DailyPhoto>& photos, const fs::path& out) {
    if (!haveFfmpeg()) return std::nullopt;
    Run run;
    const std::string side = std::to_string(pm::app::TimeLapseBuilder::kSide);
    // Raw video has no header, so the pixel format and size must be told and must match the bytes
    // that feed writes.
    const std::vector<std::string> input = {
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", side + "x" + side, "-r", "4", "-i", "-"};
    const fs::path palette = out.string() + ".palette.png";
    // Two runs, as ours makes two passes: the palette of all frames, then the frames with it.
    // In one run (split, palettegen, paletteuse) ffmpeg keeps every frame until the palette is
    // made: 0.8 GiB for a year, too much for ten on a shared machine.
    std::vector<std::string> first = {"ffmpeg", "-v", "error", "-y"};
    first.insert(first.end(), input.begin(), input.end());
    first.insert(first.end(), {"-vf", "palettegen=stats_mode=full", palette.string()});
    std::vector<std::string> second = {"ffmpeg", "-v", "error", "-y"};
    second.insert(second.end(), input.begin(), input.end());
    second.insert(second.end(), {"-i", palette.string(), "-lavfi",
                                 "[0:v][1:v]paletteuse=dither=none", "-loop", "0", out.string()});
    // The frames made as ours are, unquantised, as ffmpeg's input.
    const auto feed = [&](int fd) {
        for (const auto& photo : photos) {
            const auto rgb = unquantised(photo);
            std::size_t done = 0;
            // A write to a pipe may take fewer bytes than asked, and a frame is larger than a pipe
            // normally holds, so the rest is sent in further rounds.
            while (done < rgb.size()) {
                const ssize_t n = ::write(fd, rgb.data() + done, rgb.size() - done);
                if (n <= 0) return;
                done += static_cast<std::size_t>(n);
            }
        }
    };
    long firstKb = 0, secondKb = 0;
    const auto start = Clock::now();
    int status = runWithInput(first, feed, firstKb);
    if (status == 0) status = runWithInput(second, feed, secondKb);
    // The runs follow one another and never overlap, so the larger peak counts, not the sum.
    const long peakKb = std::max(firstKb, secondKb);
    run.wallMs = msSince(start);
    if (status != 0) return std::nullopt;
    run.peakMiB = static_cast<double>(peakKb) / 1024.0;
    run.bytes = fs::file_size(out);
    // ffmpeg's GIF may keep only what changed from frame to frame; ffmpeg puts them back together.
    const fs::path raw = out.string() + ".rgb";
    const std::string decode = "ffmpeg -v error -y -i '" + out.string() +
                               "' -f rawvideo -pix_fmt rgb24 '" + raw.string() + "'";
    if (std::system(decode.c_str()) != 0) return std::nullopt;
    // 691200 bytes a frame. The 480 must equal TimeLapseBuilder::kSide: otherwise the seeks below
    // land inside frames and the sizes no longer match the reference.
    const std::size_t frameBytes = std::size_t{480} * 480 * 3;
    std::ifstream in(raw, std::ios::binary);
    for (const auto i : sampledFrames(photos.size())) {
        std::vector<std::uint8_t> frame(frameBytes);
        // Raw frames lie end to end, so frame 91 starts at byte 62899200 and only the sampled
        // frames are read from a file that may be very large.
        in.seekg(static_cast<std::streamoff>(i * frameBytes));
        in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frameBytes));
        run.psnr.push_back(in ? psnr(frame, unquantised(photos[i])) : std::nan(""));
        // A short read leaves the stream failed, and without this every later sample would be NaN
        // too.
        in.clear();
    }
    fs::remove(raw);
    fs::remove(palette);
    return run;
}

// Decoding every photo twice, as the two passes do: the floor of the time-lapse's time.
double decodeFloorMs(const std::vector<pm::app::DailyPhoto>& photos) {
    const auto start = Clock::now();
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& photo : photos) {
            const auto loaded = load(photo);
            benchmark::DoNotOptimize(loaded.texture.rgba.data());
        }
    return msSince(start);
}

void printRun(const char* tool, const Run& run) {
    std::printf("  %-8s %9.1f s %10.1f MiB %9.1f ms (%s) %9.2f MB  PSNR", tool, run.wallMs / 1000,
                run.peakMiB, run.longestStepMs,
                run.longestStep.empty() ? "-" : run.longestStep.c_str(),
                static_cast<double>(run.bytes) / 1e6);
    for (const double p : run.psnr) std::printf(" %6.2f", p);
    std::printf(" dB\n");
    // Taken by value on purpose: the sort below reorders a copy, and the run keeps its steps in
    // the order they happened.
    for (auto [kind, times] : run.steps) {
        std::sort(times.begin(), times.end());
        // Each kind has at least one time, since it is created by its first push_back, so the
        // indexing is valid. With 365 steps the median is entry 182 and the 99th percentile entry
        // 361; with one step all three figures are the same.
        std::printf(
            "           %-20s %6zu steps: median %6.2f ms, 99th %6.2f ms, longest %6.2f ms\n",
            kind.c_str(), times.size(), times[times.size() / 2], times[times.size() * 99 / 100],
            times.back());
    }
}

void timeLapses() {
    std::vector<int> counts = {365, 3650};
    // Replaces both default counts with the single one given.
    if (const char* given = std::getenv("PRESSMARK_TIMELAPSE_PHOTOS")) counts = {std::atoi(given)};
    for (const int count : counts) {
        std::printf("\ntime-lapse of %d photos at 640 x 480 (making the photos...)\n", count);
        std::fflush(stdout);
        const Photos made(count);
        // Listed before either GIF is written into the same folder. The destructor of made removes
        // photos and GIFs together at the end of each round, so the two sets are not on the disk
        // at once.
        const auto photos = pm::app::listDailyPhotos(made.folder);
        std::printf("  %-8s %11s %14s %30s %12s  PSNR at frames 0, 1/4, 1/2, 3/4, last\n", "tool",
                    "wall", "peak memory", "longest step", "file");
        const Run mine = ours(photos, made.folder / "ours.gif");
        printRun("ours", mine);
        if (const auto theirs = ffmpeg(photos, made.folder / "ffmpeg.gif"))
            printRun("ffmpeg", *theirs);
        else
            std::printf("  ffmpeg: not installed (or it failed); apt-get install ffmpeg\n");
        std::printf("  floor: decoding every photo twice takes %.1f s\n",
                    decodeFloorMs(photos) / 1000);
        std::fflush(stdout);
    }
}

}  // namespace

BENCHMARK(chartFigures)->Unit(benchmark::kMillisecond);
BENCHMARK(chartFloor)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)folder();  // made before any timing starts
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs once, outside the benchmark library, so a benchmark filter on the command line does not
    // skip it.
    timeLapses();
    return 0;
}
