/*
 * Lays the newest day photo over the camera preview when the stored choice asks for it. Each time
 * the view is enabled, the toggle is set from the preferences before the photo is loaded, because
 * a photo that fails to load is announced only when the toggle is on. The ghost shows when
 * havePhoto_ and the toggle both hold; flipping the toggle later stores the choice and shows or
 * hides the picture already loaded, without reading the folder again.
 */
#include "app/photos/photo_ghost.hpp"

#include <filesystem>

#include "app/history/show_toast.hpp"
#include "core/day_key.hpp"
#include "core/file_io.hpp"
#include "core/message_catalog.hpp"
#include "core/progress_days.hpp"

namespace pm::app {

namespace fs = std::filesystem;

namespace {

// A photo is a little larger than a camera frame; anything far past that is not one of ours.
constexpr std::uintmax_t kMaxPhotoBytes = std::uintmax_t{64} << 20;

}  // namespace

void PhotoGhost::describe(engine::Description& d) {
    d.bind("Ghost", Ghost);
    d.bind("GhostToggle", GhostToggle);
    d.handler("OnGhostToggle", [this] { OnGhostToggle(); });
}

void PhotoGhost::onEnable() {
    const auto& s = services();
    // Should setIsOn call OnGhostToggle, this flag makes it return at once, so restoring the
    // choice neither stores it again nor raises a toast.
    restoring_ = true;
    GhostToggle->setIsOn(s.prefs->getInt(std::string(kGhostShownKey)) == 1);
    restoring_ = false;
    havePhoto_ = loadNewestPhoto();
    showGhost();
}

void PhotoGhost::showGhost() {
    Ghost->setShown(havePhoto_ && GhostToggle->isOn());
}

bool PhotoGhost::loadNewestPhoto() {
    const auto& s = services();
    Ghost->picture = nullptr;
    const fs::path pics = s.paths.dataRoot / "Pics";
    std::vector<core::FileRecord> photos;
    try {
        photos = core::listFilesByCreationTime(pics);
    } catch (const std::exception& e) {
        s.log->log(std::string("ghost: ") + e.what());
        return false;
    }
    // The newest day photo; other files in the folder are not photos the app took.
    for (auto it = photos.rbegin(); it != photos.rend(); ++it) {
        const std::string& name = it->name;
        // The name must be a day key that dayNumberOfKey accepts plus the four characters of
        // ".png"; anything else is passed over for the next older file.
        if (name.size() != core::kDayKeyLength + 4 || !name.ends_with(".png") ||
            !core::dayNumberOfKey(name.substr(0, core::kDayKeyLength)))
            continue;
        try {
            std::error_code ec;
            // On failure file_size returns the largest uintmax_t, so a file whose size cannot be
            // read is refused too.
            if (!fs::is_regular_file(it->fullPath, ec) ||
                fs::file_size(it->fullPath, ec) > kMaxPhotoBytes)
                throw std::runtime_error("not a photo file");
            auto texture = std::make_shared<platform::Texture>(
                s.images->decodePng(core::readAllBytes(it->fullPath)));
            texture->apply();
            Ghost->picture =
                engine::Picture::fromTexture(std::move(texture), it->fullPath.string());
            Ghost->rotation =
                s.prefs->getFloat(core::photoRotationKey(name.substr(0, core::kDayKeyLength)));
            return true;
        } catch (const std::exception& e) {
            s.log->log("ghost: " + it->fullPath.string() + ": " + e.what());
            if (GhostToggle->isOn())
                ShowToast(*s.bridge, core::fillIn(s.tr("The last photo cannot be shown ({reason})"),
                                                  {{"reason", core::reasonOf(e)}}));
            // The search ends here even for a damaged photo: no older one is put in its place.
            return false;
        }
    }
    return false;
}

void PhotoGhost::OnGhostToggle() {
    if (restoring_) return;
    const auto& s = services();
    const bool on = GhostToggle->isOn();
    try {
        s.prefs->setInt(std::string(kGhostShownKey), on ? 1 : 0);
    } catch (const std::exception& e) {
        // Shown or hidden all the same; only the next visit will not remember it.
        ShowToast(*s.bridge, core::fillIn(s.tr("The ghost setting was not stored ({reason})"),
                                          {{"reason", core::reasonOf(e)}}));
        s.log->log(std::string("ghost: ") + e.what());
    }
    if (on && !havePhoto_)
        ShowToast(*s.bridge,
                  s.tr("No photo yet: the ghost shows the last photo once there is one"));
    showGhost();
}

}  // namespace pm::app
