/*
 * Builds the names and paths of saved and shared pictures as plain text, without touching the
 * disk.
 */
#include "core/export_names.hpp"

#include <cstdio>

namespace pm::core {

std::string galleryStamp(const LocalDateTime& t) {
    char text[32];
    // Each remainder holds a field to its printed width: 5 March 2021, 14:07:09 gives
    // 0305202103-140709.
    std::snprintf(text, sizeof text, "%02d%02d%04d%02d-%02d%02d%02d", t.month % 100, t.day % 100,
                  t.year % 10000, t.month % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return text;
}

std::string galleryPicturePath(const std::filesystem::path& gallery, const std::string& stamp) {
    return gallery.string() + "/" + stamp + ".png";
}

std::string sharePicturePath(const std::filesystem::path& dataRoot) {
    return dataRoot.string() + "/tempPhoto.png";
}

}  // namespace pm::core
