#pragma once
// CameraScript: the camera view. It sits on the live preview image, steps through the device's
// cameras, turns the preview in quarter turns and takes the day's photo, which Main files under
// the day it is on. The photo keeps the pixels as the camera delivered them; the turn the user
// gave the preview is stored beside it as the photo's rotation.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/message_catalog.hpp"
#include "engine/controller.hpp"
#include "engine/widgets.hpp"
#include "platform/camera.hpp"
#include "platform/texture.hpp"

namespace pm::app {

class Main;

class CameraScript final : public engine::Controller {
  public:
    // How long the switch and rotate buttons rest after a press.
    static constexpr double kSwitchRest = 1.0;
    static constexpr double kRotateRest = 0.5;

    // The toasts of the camera view. The photo buttons' own navigation says nothing.
    static constexpr const char* kNoPermissionToast =
        core::translatable("Camera access was not granted");
    static constexpr const char* kNoCameraToast = core::translatable("No camera found");
    static constexpr const char* kNotStartedToast =
        core::translatable("The camera could not be started");
    static constexpr const char* kNotSavedToast =
        core::translatable("The photo could not be saved");

    void describe(engine::Description& d) override;
    void start() override;
    void onEnable() override;
    void update() override;
    // While the camera view is open the loop runs every frame to look for the camera's next
    // picture; it draws only when one came (update() marks the scene then).
    [[nodiscard]] bool animating() const override { return !idle_; }

    void SwitchCamera();
    void TakePic();
    void TurnOffCamera();
    void rotate();

    // --- Bindings, set by the scene ---
    Main* m = nullptr;
    // The day detail's photo (an image, or a button showing a picture); its parent carries the
    // photo's rotation.
    engine::Widget* IM = nullptr;
    engine::Button* BackToStats = nullptr;
    engine::Button* BackToMain = nullptr;
    engine::Button* Switchbutton = nullptr;
    engine::Button* rotatebutton = nullptr;

  private:
    bool hasStarted = false;
    std::unique_ptr<platform::CameraStream> a;
    std::vector<std::uint8_t> data;  // one frame, reused every frame
    platform::TexturePtr tex2D;      // the preview; the photo is encoded from it
    std::vector<platform::CameraDevice> devices;
    std::int32_t DeviceID = 0;
    float rot = 0;

    // Without permission or without cameras at start the controller stays idle for the run.
    bool idle_ = true;
    const char* idleToast_ = kNoPermissionToast;
    std::uint64_t shownFrame_ = 0;
    double lastSwitch_ = -std::numeric_limits<double>::infinity();
    bool startFailed_ = false;

    void EnableSwitchButton();
    void ReEnableRotateButton();

    [[nodiscard]] engine::Image& preview() const;
    [[nodiscard]] bool playing() const { return a && a->isPlaying(); }
    // Opens the camera at DeviceID and plays it; a camera that does not open or play leaves the
    // preview stopped, which the next frame answers with a switch.
    void openAndPlay();
    // A buffer and a texture of the camera's current size.
    void makeBuffers();
    void sayNotStarted();
    void toast(const std::string& text) const;
    // A preference the camera view can do without: a failed store is said, not fatal.
    void storeOrSay(const std::string& failure, const std::function<void()>& store) const;
};

}  // namespace pm::app
