// Main's part of the day photo: filing what the camera view took.
#include <filesystem>

#include "app/daily_log/main.hpp"
#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"

namespace pm::app {

// The photo goes under the day Main is on (dateString), not under the clock's day: a photo taken
// after midnight in a run begun the day before belongs to that day, like its counts. The rotation
// is stored only once the photo is on disk, and the home photo follows it. A rotation that cannot
// be stored is said, but the photo is saved all the same and shown as it will be at the next start.
void Main::SavePic(std::span<const std::uint8_t> b, float r) {
    // A Pics folder lost since the first start is made again rather than refusing every photo.
    core::createPrivateFolders(PicsFolderPath);
    core::writeAllBytesAtomic(core::photoPath(PicsFolderPath, dateString), b);
    storeOptional(core::translatable("The photo's turn was not stored"),
                  [&] { services().prefs->setFloat(core::photoRotationKey(dateString), r); });
    UpdateTodayPic();
}

}  // namespace pm::app
