#include "app/photos/camera_script.hpp"

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "app/daily_log/main.hpp"
#include "app/history/show_toast.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "core/prefs_keys.hpp"
#include "engine/scene.hpp"

namespace pm::app {

namespace {

// The selected widget whose name sends the photo back to the day detail.
constexpr const char* kStatsPhotoButton = "SnapButtonStats";

std::int32_t wrapIndex(std::int64_t index, std::size_t count) {
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::int32_t>(((index % n) + n) % n);
}

}  // namespace

void CameraScript::describe(engine::Description& d) {
    using engine::Need;
    d.bindController("m", m);
    // The day detail's photo, where the history shows the photo just taken.
    d.bind("IM", IM);
    d.bind("BackToStats", BackToStats);
    d.bind("BackToMain", BackToMain);
    d.bind("Switchbutton", Switchbutton);
    d.bind("rotatebutton", rotatebutton);

    d.handler("SwitchCamera", [this] { SwitchCamera(); });
    d.handler("TakePic", [this] { TakePic(); });
    d.handler("TurnOffCamera", [this] { TurnOffCamera(); });
    d.handler("rotate", [this] { rotate(); });

    d.step("EnableSwitchButton", [this] { EnableSwitchButton(); });
    d.step("ReEnableRotateButton", [this] { ReEnableRotateButton(); });
}

engine::Image& CameraScript::preview() const {
    auto* image = dynamic_cast<engine::Image*>(&widget());
    if (!image) throw std::logic_error("CameraScript sits on an image, not on " + widget().path());
    return *image;
}

void CameraScript::start() {
    const auto& s = services();
    if (!s.camera->hasPermission()) {
        s.log->log("Camera: no permission; the camera view stays empty until the next launch");
        return;
    }
    devices = s.camera->devices();
    if (devices.empty()) {
        idleToast_ = kNoCameraToast;
        s.log->log("Camera: no camera found");
        return;
    }
    idle_ = false;

    const std::string deviceKey(core::prefs::kDeviceId);
    DeviceID = s.prefs->hasKey(deviceKey) ? s.prefs->getInt(deviceKey) : 0;
    const std::string rotKey(core::prefs::kPreviewRotation);
    if (s.prefs->hasKey(rotKey)) {
        rot = s.prefs->getFloat(rotKey);
        preview().rotation = rot;
    } else {
        rot = 0;
    }

    s.log->log(std::to_string(devices.size()));
    // A stored index past the list opens nothing: the first frame finds no camera playing and
    // moves on to the next one.
    if (DeviceID < 0 || static_cast<std::size_t>(DeviceID) >= devices.size())
        throw std::out_of_range("camera index " + std::to_string(DeviceID) + " of " +
                                std::to_string(devices.size()) + " cameras");
    a = s.camera->open(devices[static_cast<std::size_t>(DeviceID)].name);
    a->play();
    makeBuffers();
    hasStarted = true;
    if (!a->isPlaying()) sayNotStarted();
}

void CameraScript::onEnable() {
    services().log->log("PrintOnEnable: script was enabled");
    if (idle_) {
        toast(idleToast_);
        return;
    }
    if (hasStarted && a && !a->isPlaying()) a->play();
}

void CameraScript::update() {
    if (idle_) return;
    if (!playing()) {
        // A camera that will not play is retried once a rest has passed, not every frame.
        if (now() - lastSwitch_ < kSwitchRest) return;
        services().log->log("Hit");
        SwitchCamera();
        return;
    }
    // Some cameras settle on their size only after the first frames: follow it.
    if (!tex2D || tex2D->width != a->width() || tex2D->height != a->height()) makeBuffers();
    if (!tex2D) return;

    const std::uint64_t frame = a->frameNumber();
    if (frame == shownFrame_ || !a->copyFrame(data)) return;
    shownFrame_ = frame;
    startFailed_ = false;
    std::memcpy(tex2D->rgba.data(), data.data(), data.size());
    tex2D->apply();
    // The every-frame call runs whether or not anything changes; a new picture is a change.
    scene().markChanged();
    auto& image = preview();
    if (!image.picture || image.picture->texture != tex2D)
        image.picture = engine::Picture::fromTexture(tex2D, "camera preview");
}

void CameraScript::SwitchCamera() {
    if (idle_) return;
    Switchbutton->setInteractable(false);
    lastSwitch_ = now();
    if (a) a->stop();
    a.reset();
    DeviceID = wrapIndex(static_cast<std::int64_t>(DeviceID) + 1, devices.size());
    services().log->log(std::to_string(DeviceID));
    openAndPlay();
    schedule("EnableSwitchButton", kSwitchRest);
}

void CameraScript::openAndPlay() {
    try {
        a = services().camera->open(devices[static_cast<std::size_t>(DeviceID)].name);
        a->play();
    } catch (const std::exception& e) {
        services().log->log(std::string("Camera: ") + e.what());
        a.reset();
    }
    if (a) makeBuffers();
    if (!playing()) sayNotStarted();
}

void CameraScript::sayNotStarted() {
    // Once for a run of failures; a camera that showed a frame since ends the run.
    if (!startFailed_) toast(kNotStartedToast);
    startFailed_ = true;
}

void CameraScript::makeBuffers() {
    const int w = a ? a->width() : 0;
    const int h = a ? a->height() : 0;
    shownFrame_ = 0;
    if (w <= 0 || h <= 0) {
        data.clear();
        tex2D.reset();
        return;
    }
    data.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    tex2D = std::make_shared<platform::Texture>(w, h);
}

void CameraScript::EnableSwitchButton() {
    Switchbutton->setInteractable(true);
}

void CameraScript::rotate() {
    float current = std::fmod(preview().rotation, 360.0f);
    if (current < 0) current += 360.0f;
    rot = current - 90.0f;
    preview().rotation = rot;
    rotatebutton->setInteractable(false);
    schedule("ReEnableRotateButton", kRotateRest);
    // The preview keeps the turn for this run either way; the user learns it will not return.
    storeOrSay(core::translatable("The turn of the camera was not stored"), [&] {
        services().prefs->setFloat(std::string(core::prefs::kPreviewRotation), rot);
    });
}

void CameraScript::ReEnableRotateButton() {
    rotatebutton->setInteractable(true);
}

void CameraScript::TakePic() {
    // Nothing to take before the first frame has been shown.
    if (idle_ || !playing() || !tex2D || shownFrame_ == 0) return;
    const auto& s = services();
    s.log->log("TakePic");
    a->pause();
    // The frame the preview showed last, unturned; camera frames are opaque.
    const std::vector<std::uint8_t> png = s.images->encodePng(*tex2D, false);
    try {
        m->SavePic(png, rot);
    } catch (...) {
        // The same camera goes on, so the user can try again or leave.
        toast(kNotSavedToast);
        a->play();
        throw;
    }
    {
        // A copy of its own, so later preview frames do not show through.
        auto taken = std::make_shared<platform::Texture>(*tex2D);
        taken->apply();
        auto picture = engine::Picture::fromTexture(
            std::move(taken), core::photoPath(m->PicsFolderPath, m->dateString));
        if (auto* image = dynamic_cast<engine::Image*>(IM))
            image->picture = std::move(picture);
        else if (auto* button = dynamic_cast<engine::Button*>(IM))
            button->picture = std::move(picture);
        if (IM->parent()) IM->parent()->rotation = rot;
    }

    const engine::Widget* selected = scene().selected();
    if (!selected) return;
    const std::string name = selected->name();
    s.log->log(name);
    engine::Button* back = name == kStatsPhotoButton ? BackToStats : BackToMain;
    try {
        back->onClick.invoke();
    } catch (const std::exception& e) {
        // The way back is the scene's; its failure must not leave the camera paused behind it.
        s.log->log(back->path() + ": " + e.what());
    }
    back->setShown(false);
    a->stop();
    storeOrSay(core::translatable("The camera choice was not stored"),
               [&] { s.prefs->setInt(std::string(core::prefs::kDeviceId), DeviceID); });
}

void CameraScript::TurnOffCamera() {
    if (idle_) return;
    if (playing()) a->stop();
}

// `text` is the English toast; the user reads its translation.
void CameraScript::toast(const std::string& text) const {
    ShowToast(*services().bridge, services().tr(text));
}

// `failure` is the English toast, as for toast(); the log keeps it in English.
void CameraScript::storeOrSay(const std::string& failure,
                              const std::function<void()>& store) const {
    try {
        store();
    } catch (const std::exception& e) {
        ShowToast(*services().bridge, services().tr(failure) + " (" + core::reasonOf(e) + ")");
        services().log->log(failure + ": " + e.what());
    }
}

}  // namespace pm::app
