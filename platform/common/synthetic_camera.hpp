#pragma once
// Cameras that film a moving test pattern at 30 frames a second of the given clock: the headless
// device's cameras, and the desktop's test camera for machines without one. They are named
// "Test camera 0", "Test camera 1", ...; camera 1 is a portrait sensor (480 x 640), every other
// one a landscape sensor (640 x 480).

#include <string>

#include "platform/camera.hpp"
#include "platform/clock.hpp"

namespace pm::platform {

class SyntheticCamera final : public Camera {
  public:
    static constexpr double kFrameRate = 30.0;

    SyntheticCamera(const Clock& clock, int count) : clock_(clock), count_(count) {}

    [[nodiscard]] std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> open(const std::string& name) override;
    [[nodiscard]] bool hasPermission() const override { return permission_; }
    void requestPermission() override { ++permissionRequests_; }

    [[nodiscard]] static std::string nameOf(int index);
    void setCount(int count) { count_ = count; }
    void setPermission(bool granted) { permission_ = granted; }
    [[nodiscard]] int permissionRequests() const { return permissionRequests_; }

  private:
    const Clock& clock_;
    int count_;
    bool permission_ = true;
    int permissionRequests_ = 0;
};

}  // namespace pm::platform
