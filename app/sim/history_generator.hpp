#pragma once
// Writes a made-up history into a DataRoot: a DayLog for each of N days ending today, with 1 to 8
// entries each and creation times one day apart, and camera-like photos for the newest days.
// For screenshots, by-hand checks and the history benchmark; never part of the app.

#include <filesystem>

#include "core/culture_formats.hpp"
#include "core/local_date_time.hpp"
#include "platform/preferences.hpp"

namespace pm::app::sim {

struct HistoryShape {
    int days = 30;
    int photos = 30;  // how many of the newest days get a photo
    int photoWidth = 1280;
    int photoHeight = 720;
    unsigned seed = 1;
};

// Sets a file's modification and access times to a local wall time; throws std::runtime_error.
void setFileTime(const std::filesystem::path& file, const core::LocalDateTime& t);

// Creates Data and Pics when missing. Photo rotations go into `prefs`.
void generateHistory(const HistoryShape& shape, const std::filesystem::path& dataRoot,
                     const core::LocalDateTime& today, const core::CultureFormats& culture,
                     platform::Preferences& prefs);

}  // namespace pm::app::sim
