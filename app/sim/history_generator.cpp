/*
 * Fills a data folder with an invented training past: one text log per day, ending today, and a
 * drawn PNG for the latest days. A single seeded generator, used on the calling thread, makes the
 * choices for each day in turn and writes the logs and photo rotations as it goes. The photos are
 * only queued in that pass, each with its own seed and timestamp. Worker threads then draw, encode
 * and write them, and the call returns once they have all been joined.
 */
#include "app/sim/history_generator.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <stdexcept>
#include <mutex>
#include <thread>
#include <vector>

#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "platform/common/png_codec.hpp"

namespace pm::app::sim {

namespace {

// Mixes the bits so that neighbouring inputs give unrelated outputs. Every step can be undone (xor
// with a shifted copy, multiplication by an odd number modulo 2^32), so two different inputs never
// collide.
std::uint32_t hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A room, a mat and a figure under soft light, with sensor noise: it compresses like a photo,
// not like a flat test card.
platform::Texture cameraLikePhoto(int w, int h, unsigned seed) {
    platform::Texture t(w, h);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0, 1);
    // The order of these draws is part of the result: adding or moving one changes the picture a
    // given seed produces.
    const float wallR = 150 + 60 * u(rng), wallG = 140 + 60 * u(rng), wallB = 120 + 70 * u(rng);
    const float floorY = 0.62f + 0.1f * u(rng);
    const float figureX = 0.3f + 0.4f * u(rng);
    const float figureY = floorY - 0.08f - 0.1f * u(rng);
    const float lightX = u(rng);
    for (int y = 0; y < h; ++y) {
        const float fy = static_cast<float>(y) / static_cast<float>(h);
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(w);
            float r, g, b;
            if (fy < floorY) {
                r = wallR, g = wallG, b = wallB;
            } else {
                // A narrow dark seam wherever the fraction falls below 0.04; the fy term slants
                // the seams.
                const float plank = std::fmod(fx * 9 + fy * 2, 1.0f) < 0.04f ? 0.7f : 1.0f;
                r = 120 * plank, g = 85 * plank, b = 60 * plank;
            }
            // A body along the floor and a head: a push-up seen from the side.
            const float dx = (fx - figureX) / 0.28f;
            const float dy = (fy - figureY) / 0.05f;
            if (dx * dx + dy * dy < 1) r = 40, g = 60, b = 110;
            // Drawn after the body, so the head covers the body's end where the two ellipses
            // overlap.
            const float hx = (fx - figureX - 0.3f) / 0.035f;
            const float hy = (fy - figureY + 0.04f) / 0.06f;
            if (hx * hx + hy * hy < 1) r = 200, g = 150, b = 120;
            const float light = 1.15f - 0.6f * std::abs(fx - lightX) - 0.3f * fy;
            // From -6 to 6, and the same for all three channels, so the grain changes brightness
            // and not hue.
            const auto noise = static_cast<float>(hash(static_cast<std::uint32_t>(y * w + x) ^ seed) % 13) - 6;
            const auto px = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(x)) * 4;
            // The clamp comes before the cast because converting a float outside the byte's range
            // is undefined.
            t.rgba[px] = static_cast<std::uint8_t>(std::clamp(r * light + noise, 0.0f, 255.0f));
            t.rgba[px + 1] = static_cast<std::uint8_t>(std::clamp(g * light + noise, 0.0f, 255.0f));
            t.rgba[px + 2] = static_cast<std::uint8_t>(std::clamp(b * light + noise, 0.0f, 255.0f));
            t.rgba[px + 3] = 255;
        }
    }
    return t;
}

// The moment the device's clock shows `t`. mktime reads the time zone under a lock of the C
// library's own, which a thread sanitizer does not see: the photo writers get their moments made
// beforehand.
std::time_t momentOf(const core::LocalDateTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // Negative lets mktime decide whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Sets both access and modification time, to the whole second. It has to follow the write, which
// would otherwise stamp the current time.
void setFileMoment(const std::filesystem::path& file, std::time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + file.string());
}

}  // namespace

void setFileTime(const std::filesystem::path& file, const core::LocalDateTime& t) {
    setFileMoment(file, momentOf(t));
}

void generateHistory(const HistoryShape& shape, const std::filesystem::path& dataRoot,
                     const core::LocalDateTime& today, const core::CultureFormats& culture,
                     platform::Preferences& prefs) {
    if (shape.days < 1) throw std::invalid_argument("a history has at least one day");
    const auto data = dataRoot / "Data";
    const auto pics = dataRoot / "Pics";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(pics);
    std::mt19937 rng(shape.seed);
    struct Photo {
        std::filesystem::path file;
        unsigned seed;
        std::time_t taken;
    };
    std::vector<Photo> photos;
    for (int d = 0; d < shape.days; ++d) {
        // With 3 days the offsets are -2, -1 and 0, so the last pass is today. The cast makes the
        // multiplication 64-bit.
        const core::LocalDateTime day = today.date().plusMicros(
            -static_cast<std::int64_t>(shape.days - 1 - d) * core::kMicrosPerDay);
        const std::string key = core::dayKey(day);
        const int entries = std::uniform_int_distribution<int>(1, 8)(rng);
        std::vector<std::string> lines{"0"};
        std::int32_t total = 0;
        int minute = 7 * 60;
        for (int e = 0; e < entries; ++e) {
            const int count = std::uniform_int_distribution<int>(10, 80)(rng);
            // Eight steps of at most 110 minutes from 7:00 end by 21:40, so the cap acts only if
            // these ranges grow; it then keeps entries within their day.
            minute = std::min(23 * 60 + 59, minute + std::uniform_int_distribution<int>(20, 110)(rng));
            total += count;
            lines.push_back(std::to_string(count) + ";" +
                            culture.hourMinuteDesignator(
                                day.plusMicros(static_cast<std::int64_t>(minute) * 60'000'000)));
        }
        // The first line was held by a placeholder until the sum of the entries was known.
        lines[0] = std::to_string(total);
        const auto log = data / key;
        core::writeAllTextAtomic(log, core::joinLines(lines));
        setFileTime(log, day.plusMicros(static_cast<std::int64_t>(minute) * 60'000'000));
        // Picks the last days: of 30 days with 5 photos, d from 25 to 29. Asking for more photos
        // than days gives one for every day.
        if (d >= shape.days - shape.photos) {
            // Taken on its day, so the photos too are in day order by creation time.
            photos.push_back(
                {pics / (key + ".png"), shape.seed * 7919u + static_cast<unsigned>(d),
                 momentOf(day.plusMicros(static_cast<std::int64_t>(minute) * 60'000'000))});
            // Most photos are taken upright; some with the phone turned.
            const int turn = std::uniform_int_distribution<int>(0, 9)(rng);
            // One in ten on average is turned. The draw happens only on photo days, so a different
            // photo count also shifts the entries of later days.
            prefs.setFloat(core::photoRotationKey(key), turn == 0 ? 90.0f : 0.0f);
        }
    }
    // Encoding is the slow part; the generator may use every core, the app never does.
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    std::exception_ptr failure;
    std::mutex failureMutex;
    for (unsigned k = 0; k < workers; ++k)
        threads.emplace_back([&, k] {
            try {
                // Each worker takes every workers-th photo: of three, worker 1 takes 1, 4, 7. No
                // index is shared, so the list needs no lock.
                for (std::size_t i = k; i < photos.size(); i += workers) {
                    const auto bytes = platform::encodePng(
                        cameraLikePhoto(shape.photoWidth, shape.photoHeight, photos[i].seed), false);
                    core::writeAllBytesAtomic(photos[i].file, bytes);
                    setFileMoment(photos[i].file, photos[i].taken);
                }
            } catch (...) {
                // An exception leaving a thread would end the process, so it is kept for the
                // caller. The failing worker drops its remaining photos while the others carry on;
                // if several fail, the last one stored is reported.
                std::lock_guard lock(failureMutex);
                failure = std::current_exception();
            }
        });
    // Joining comes first: the workers use this function's locals by reference, and failure may be
    // read without the lock only once they have ended.
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace pm::app::sim
