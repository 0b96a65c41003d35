/*
 * Finds the daily photos, turns them into equally sized frames and writes them as one GIF.
 * addFrame is called once per photo in playing order, and it keeps full-colour pixels while
 * counting their colours in histogram_. Only write() can choose the shared palette, because it
 * needs the colours of all frames, so it comes last and once.
 */
#include "app/progress/time_lapse.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "gif/gif_maker.hpp"

namespace pm::app {

std::vector<DailyPhoto> listDailyPhotos(const std::filesystem::path& picsFolder) {
    std::vector<DailyPhoto> photos;
    for (const auto& entry : std::filesystem::directory_iterator(picsFolder)) {
        const std::string name = entry.path().filename().string();
        // 14 characters are a 10-character day key and the 4 of ".png". The comparison is
        // case-sensitive, so a name ending in ".PNG" is passed over.
        if (name.size() != 14 || !name.ends_with(".png")) continue;
        const std::string key = name.substr(0, 10);
        const auto day = core::dayNumberOfKey(key);
        // A name of the right length may still not be a day, and a folder may carry a photo's
        // name; both are skipped.
        if (!day || !entry.is_regular_file()) continue;
        photos.push_back({entry.path(), key, *day});
    }
    // directory_iterator gives entries in no particular order, and the frames are played in the
    // order of this list.
    std::sort(photos.begin(), photos.end(),
              [](const DailyPhoto& a, const DailyPhoto& b) { return a.day < b.day; });
    return photos;
}

std::filesystem::path timeLapsePath(const std::filesystem::path& folder,
                                    const core::LocalDateTime& now) {
    // The stamp takes 25 characters for a four-digit year, as in "timelapse-20300102-030405", so
    // it fits with its terminator.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "timelapse-%04d%02d%02d-%02d%02d%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    std::filesystem::path path = folder / (std::string(stamp) + ".gif");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".gif");
    return path;
}

void TimeLapseBuilder::addFrame(int width, int height, const std::uint8_t* rgba,
                                float rotationDegrees, const std::string& dateText,
                                const std::string& fallbackDateText) {
    const core::RgbImage photo = core::RgbImage::fromRgba(width, height, rgba);
    // Turned before fitting, because a quarter turn swaps the sides: a 1920 x 1080 photo turned
    // once is 1080 x 1920 and fits the square as 270 x 480.
    core::RgbImage frame =
        core::fittedInto(core::turnedCounterClockwise(photo, core::quarterTurnsOf(rotationDegrees)),
                         kSide, kSide);
    // Stamped after turning and fitting, so the date stays upright and is not scaled with the
    // photo. The histogram below then counts the text's colours too.
    core::stampBottomLeft(frame, core::stampable(dateText) ? dateText : fallbackDateText, 3, 12);
    histogram_.addAll(frame.rgb.data(), frame.rgb.size() / 3);

    gif::Frame f;
    f.AnimationDelay = kFrameDelay;
    f.Width = kSide;
    f.Height = kSide;
    f.Pixels.resize(static_cast<std::size_t>(kSide) * kSide);
    // The memcpy below copies whole rows of RGB bytes into pixels, which works only while a Pixel
    // is three bytes without padding.
    static_assert(sizeof(gif::Pixel) == 3);
    std::memcpy(f.Pixels.data(), frame.rgb.data(), frame.rgb.size());
    frames_.push_back(std::move(f));
}

void TimeLapseBuilder::write(const std::filesystem::path& path) {
    if (frames_.empty()) throw std::invalid_argument("no frames");
    const gif::Palette palette = gif::medianCut(histogram_);
    gif::GIFMaker writer;
    writer.Width = kSide;
    writer.Height = kSide;
    writer.ShouldRepeat = true;
    for (std::size_t i = 0; i < palette.colours.size(); ++i)
        writer.ColorTable.emplace(std::to_string(i), palette.colours[i]);
    // Each pixel is replaced by a palette colour, so the writer meets only colours that its table
    // holds.
    for (auto& frame : frames_)
        for (auto& p : frame.Pixels) p = palette.colourOf(p.Red, p.Green, p.Blue);
    writer.Frames = std::move(frames_);
    // A moved-from vector has no promised content; clearing it makes frameCount() 0 and a second
    // write() throw. histogram_ keeps its counts, so a new time-lapse needs a new builder.
    frames_.clear();

    // The same folder keeps the rename within one file system, where it can replace the name in a
    // single step. The process id keeps two running processes from sharing a partial file.
    const std::filesystem::path partial =
        path.parent_path() /
        ("." + path.filename().string() + ".part-" + std::to_string(::getpid()));
    writer.FileOutputPath = partial;
    try {
        writer.CreateGIF();
        std::filesystem::rename(partial, path);
    } catch (...) {
        // The error code form of remove does not throw, so the exception that is passed on is the
        // one that stopped the write.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

}  // namespace pm::app
