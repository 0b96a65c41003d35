#pragma once
// The time-lapse of the daily photos: one 480 x 480 frame per photo, oldest day first, each photo
// turned upright by its stored rotation (the pixels turned: a GIF carries no rotation), fitted
// whole on black with its date in the bottom-left corner, all frames sharing one median-cut
// colour table, written by GIFMaker at a quarter second a frame, looping.
//
// The work is cut into one call per frame (addFrame) and one final write, so the view can run it
// a step per drawn frame and stay responsive.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/progress_days.hpp"
#include "core/rgb_image.hpp"
#include "gif/frame.hpp"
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

class TimeLapseBuilder {
  public:
    static constexpr int kSide = 480;
    static constexpr std::uint16_t kFrameDelay = 25;  // hundredths of a second

    // One frame from an RGBA photo. `dateText` goes into the corner when the stamp's font has
    // every character of it, else `fallbackDateText` does.
    void addFrame(int width, int height, const std::uint8_t* rgba, float rotationDegrees,
                  const std::string& dateText, const std::string& fallbackDateText);
    [[nodiscard]] std::size_t frameCount() const { return frames_.size(); }

    // Quantises every frame to one table and writes the file: first under a hidden name in the
    // same folder, renamed over `path` only once whole, so a failure leaves no broken GIF in the
    // gallery. Throws on failure (the hidden file is removed). The builder is spent afterwards.
    void write(const std::filesystem::path& path);

  private:
    std::vector<gif::Frame> frames_;  // unquantised until write()
    gif::ColourHistogram histogram_;
};

}  // namespace pm::app
