#pragma once
// Names of the pictures the comparison is saved and shared as.

#include <filesystem>
#include <string>

#include "core/local_date_time.hpp"

namespace pm::core {

// The stamp a saved picture is named by: "MMddyyyyMM-HHmmss", the month written twice (the
// gallery's existing files are named so), the hour from 00 to 23.
[[nodiscard]] std::string galleryStamp(const LocalDateTime& t);

// The gallery file of a stamp: the folder, "/", the stamp, ".png".
[[nodiscard]] std::string galleryPicturePath(const std::filesystem::path& gallery,
                                             const std::string& stamp);

// The one file a share hands over, in DataRoot; every share overwrites it.
[[nodiscard]] std::string sharePicturePath(const std::filesystem::path& dataRoot);

}  // namespace pm::core
