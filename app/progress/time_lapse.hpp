#pragma once
// The time-lapse of the daily photos: one 480 x 480 frame per photo, oldest day first, each photo
// turned upright by its stored rotation (the pixels turned: a GIF carries no rotation), fitted
// whole on black with its date in the bottom-left corner, all frames sharing one colour table,
// written by GIFMaker at a quarter second a frame, looping.
//
// Memory stays flat whatever the number of photos: no frame is kept. The photos are gone
// through twice, first for their colours (addToPalette), then, once the table is chosen
// (choosePalette, a bounded step at a time), for the frames themselves (addFrame), each coded
// and written as it comes. Every call is about one frame's work, so the view can run one per
// drawn frame and stay responsive.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/progress_days.hpp"
#include "core/rgb_image.hpp"
#include "gif/gif_maker.hpp"
#include "gif/median_cut.hpp"

namespace pm::app {

struct DailyPhoto {
    std::filesystem::path file;
    std::string dayKey;
    core::DayNumber day = 0;
};

// The photos of the Pics folder named "<DayKey>.png", oldest day first. Other files are left
// out. Throws when the folder cannot be listed.
[[nodiscard]] std::vector<DailyPhoto> listDailyPhotos(const std::filesystem::path& picsFolder);

// "timelapse-yyyyMMdd-HHmmss.gif" in `folder`, with "-2", "-3"... before ".gif" while a file
// of that name is already there.
[[nodiscard]] std::filesystem::path timeLapsePath(const std::filesystem::path& folder,
                                                  const core::LocalDateTime& now);

// One photo as the time-lapse shows it, from its RGBA pixels. `dateText` goes into the corner
// when the stamp's font has every character of it, else `fallbackDateText` does.
struct TimeLapsePhoto {
    int width = 0;
    int height = 0;
    const std::uint8_t* rgba = nullptr;
    float rotationDegrees = 0;
    std::string dateText;
    std::string fallbackDateText;
};

// The frame of one photo, `side` pixels square, before its colours are reduced to the table's.
[[nodiscard]] core::RgbImage timeLapseFrame(const TimeLapsePhoto& photo, int side);

class TimeLapseBuilder {
  public:
    static constexpr int kSide = 480;
    static constexpr std::uint16_t kFrameDelay = 25;  // hundredths of a second

    // Frames of `side` x `side` pixels: kSide in the app; tests make small ones.
    explicit TimeLapseBuilder(int side = kSide);
    ~TimeLapseBuilder();

    // First pass: the photo's colours go into the histogram.
    void addToPalette(const TimeLapsePhoto& photo);
    [[nodiscard]] std::size_t photosInPalette() const { return photosInPalette_; }

    // Between the passes: a step of choosing the table; true once it is chosen.
    bool choosePalette();
    [[nodiscard]] float paletteProgress() const;

    // Second pass. begin() starts the file (under a hidden name beside `path`); addFrame() codes
    // and writes one frame; finish() completes it and gives it its name. Each throws on failure,
    // after which nothing of the file is left and the builder is spent. A builder destroyed
    // before finish() leaves nothing either.
    void begin(const std::filesystem::path& path);
    void addFrame(const TimeLapsePhoto& photo);
    [[nodiscard]] std::size_t frameCount() const { return frames_; }
    void finish();

  private:
    std::unique_ptr<gif::ColourHistogram> histogram_;
    std::unique_ptr<gif::PaletteMaker> maker_;
    std::optional<gif::Palette> palette_;
    std::unique_ptr<gif::GIFMaker> writer_;
    std::vector<std::uint8_t> indices_;  // one frame's, reused
    std::size_t searchedUpTo_ = 0;       // histogram bin whose colours are looked up ahead
    std::size_t photosInPalette_ = 0;
    std::size_t frames_ = 0;
    int side_;
};

}  // namespace pm::app
