/*
 * Lists the daily photos, names the output file, and turns each photo into a square frame for a
 * looping GIF. TimeLapseBuilder goes through the photos twice: addToPalette() feeds one shared
 * histogram, repeated choosePalette() calls reduce it to a colour table, then begin(), addFrame()
 * and finish() write the file. Both passes draw through timeLapseFrame(), so the table is chosen
 * from the same pixels, date stamp included, that are later coded. Calls made out of this order
 * throw.
 */
#include "app/progress/time_lapse.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "app/gif_sample/app_gif_file.hpp"

namespace pm::app {

std::vector<DailyPhoto> listDailyPhotos(const std::filesystem::path& picsFolder) {
    std::vector<DailyPhoto> photos;
    for (const auto& entry : std::filesystem::directory_iterator(picsFolder)) {
        const std::string name = entry.path().filename().string();
        // Fourteen characters are a ten-character day key plus ".png"; checking the length first
        // also keeps the substr() below in range.
        if (name.size() != 14 || !name.ends_with(".png")) continue;
        const std::string key = name.substr(0, 10);
        const auto day = core::dayNumberOfKey(key);
        if (!day || !entry.is_regular_file()) continue;
        photos.push_back({entry.path(), key, *day});
    }
    // A directory iterator promises no order, so the days are put in sequence here.
    std::sort(photos.begin(), photos.end(),
              [](const DailyPhoto& a, const DailyPhoto& b) { return a.day < b.day; });
    return photos;
}

std::filesystem::path timeLapsePath(const std::filesystem::path& folder,
                                    const core::LocalDateTime& now) {
    char stamp[32];
    // The stamp takes 25 characters and its terminator: 5 March 2021 at 09:20:07 gives
    // "timelapse-20210305-092007".
    std::snprintf(stamp, sizeof stamp, "timelapse-%04d%02d%02d-%02d%02d%02d", now.year, now.month,
                  now.day, now.hour, now.minute, now.second);
    std::filesystem::path path = folder / (std::string(stamp) + ".gif");
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = folder / (std::string(stamp) + "-" + std::to_string(n) + ".gif");
    return path;
}

core::RgbImage timeLapseFrame(const TimeLapsePhoto& photo, int side) {
    const core::RgbImage picture = core::RgbImage::fromRgba(photo.width, photo.height, photo.rgba);
    // Turning comes before fitting, so the fit sees the upright shape; the stamp comes last, so
    // the date is neither turned nor scaled.
    core::RgbImage frame = core::fittedInto(
        core::turnedCounterClockwise(picture, core::quarterTurnsOf(photo.rotationDegrees)), side,
        side);
    core::stampBottomLeft(
        frame, core::stampable(photo.dateText) ? photo.dateText : photo.fallbackDateText, 3, 12);
    return frame;
}

TimeLapseBuilder::TimeLapseBuilder(int side)
    : histogram_(std::make_unique<gif::ColourHistogram>()), side_(side) {}

TimeLapseBuilder::~TimeLapseBuilder() = default;

void TimeLapseBuilder::addToPalette(const TimeLapsePhoto& photo) {
    if (!histogram_) throw std::logic_error("time-lapse: the colours are chosen already");
    const core::RgbImage frame = timeLapseFrame(photo, side_);
    histogram_->addAll(frame.rgb.data(), frame.rgb.size() / 3);
    ++photosInPalette_;
}

// Call this until it returns true. The first call makes the maker, later ones step it until the
// palette is taken, and the rest search ahead through the bins. Only then is the histogram
// released, and further calls just return true.
bool TimeLapseBuilder::choosePalette() {
    // About 30,000 searches: a few milliseconds.
    constexpr std::size_t kSearchesPerStep = 30'000;
    if (palette_) {
        if (!histogram_) return true;
        // The nearest colour of every colour the photos have, looked up ahead a step at a
        // time, so no frame waits for those searches.
        searchedUpTo_ = palette_->searchAhead(*histogram_, searchedUpTo_, kSearchesPerStep);
        if (searchedUpTo_ < gif::ColourHistogram::kBins) return false;
        histogram_.reset();
        return true;
    }
    if (!maker_) {
        if (photosInPalette_ == 0) throw std::invalid_argument("no frames");
        maker_ = std::make_unique<gif::PaletteMaker>(*histogram_);
        return false;  // taking the histogram's bins was this step
    }
    if (maker_->step()) {
        palette_ = maker_->take();
        maker_.reset();
    }
    return false;
}

// A maker halfway through gives 0.45; a search halfway through the bins gives 0.95.
float TimeLapseBuilder::paletteProgress() const {
    // The searches ahead take the last tenth.
    if (palette_)
        return 0.9f + 0.1f * static_cast<float>(searchedUpTo_) /
                          static_cast<float>(gif::ColourHistogram::kBins);
    return maker_ ? 0.9f * maker_->progress() : 0.0f;
}

void TimeLapseBuilder::begin(const std::filesystem::path& path) {
    if (!palette_) throw std::logic_error("time-lapse: the colours are not chosen yet");
    auto writer = std::make_unique<gif::GIFMaker>();
    writer->FileOutputPath = path;
    writer->OpenFile = appGifFiles();
    writer->Width = static_cast<std::uint16_t>(side_);
    writer->Height = static_cast<std::uint16_t>(side_);
    writer->ShouldRepeat = true;
    for (std::size_t i = 0; i < palette_->colours.size(); ++i)
        writer->ColorTable.emplace(std::to_string(i), palette_->colours[i]);
    writer->BeginGIF();
    // The writer is kept only once BeginGIF() has succeeded, so a failed start leaves addFrame()
    // and finish() refusing to run.
    writer_ = std::move(writer);
}

void TimeLapseBuilder::addFrame(const TimeLapsePhoto& photo) {
    if (!writer_) throw std::logic_error("time-lapse: no file under way");
    const core::RgbImage frame = timeLapseFrame(photo, side_);
    indices_.resize(frame.rgb.size() / 3);
    palette_->indicesOf(frame.rgb.data(), indices_.size(), indices_.data());
    gif::Frame geometry;
    geometry.AnimationDelay = kFrameDelay;
    geometry.Width = static_cast<std::uint16_t>(side_);
    geometry.Height = static_cast<std::uint16_t>(side_);
    try {
        writer_->AddFrame(geometry, indices_);
    } catch (...) {
        // Dropping the writer makes any later addFrame() or finish() throw instead of continuing a
        // broken file.
        writer_.reset();
        throw;
    }
    ++frames_;
}

void TimeLapseBuilder::finish() {
    if (!writer_) throw std::logic_error("time-lapse: no file under way");
    // Moved into a local, the writer is destroyed on return even when FinishGIF() throws.
    auto writer = std::move(writer_);
    writer->FinishGIF();
}

}  // namespace pm::app
