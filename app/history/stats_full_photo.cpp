// A past day's photo at full size: the detail's photo of a past day opens it (today's opens the
// camera instead), turned by its stored rotation and as large as the screen above the Back button
// allows.
#include <cmath>

#include "app/history/stats_manager.hpp"

namespace pm::app {

namespace {

// The area the photo may fill: the screen's width, above the Back button.
constexpr float kAreaTop = 40;
constexpr float kAreaHeight = 920;
constexpr float kAreaWidth = 720;

bool quarterTurned(float degrees) {
    const float turn = std::fmod(std::fabs(degrees), 180.0f);
    return std::fabs(turn - 90.0f) < 45.0f;
}

}  // namespace

void StatsManager::describeFullPhoto(engine::Description& d) {
    d.bind("FullPhotoButton", FullPhotoButton, engine::Need::Optional);
    d.bind("FullPhotoView", FullPhotoView, engine::Need::Optional);
    d.bind("FullPhotoFrame", FullPhotoFrame, engine::Need::Optional);
    d.bind("FullPhoto", FullPhoto, engine::Need::Optional);
    d.handler("ShowFullPhoto", [this] { ShowFullPhoto(); });
}

void StatsManager::offerFullPhoto(bool offered) {
    if (FullPhotoButton) FullPhotoButton->setShown(offered);
}

void StatsManager::ShowFullPhoto() {
    if (!FullPhotoView || !FullPhotoFrame || !FullPhoto || !I->picture) return;
    const float rotation = I->parent() ? I->parent()->rotation : 0.0f;
    // The frame is laid out unturned and turned about its centre: a quarter-turned photo gets
    // the area's height as its width.
    const bool sideways = quarterTurned(rotation);
    const float w = sideways ? kAreaHeight : kAreaWidth;
    const float h = sideways ? kAreaWidth : kAreaHeight;
    FullPhotoFrame->rect = {(kAreaWidth - w) / 2, kAreaTop + (kAreaHeight - h) / 2, w, h};
    FullPhotoFrame->rotation = rotation;
    FullPhoto->rect = {0, 0, w, h};
    FullPhoto->picture = I->picture;
    SelectedView->setShown(false);
    FullPhotoView->setShown(true);
}

}  // namespace pm::app
