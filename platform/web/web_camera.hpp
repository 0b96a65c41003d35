#pragma once
// Cameras in a browser: getUserMedia (the front camera first), enumerateDevices for the list that
// "Switch camera" steps through, and the permission the browser reports. The page keeps the
// stream in a video element; a frame is copied out only when the video has moved on to a new one.

#include <memory>
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/debug_log.hpp"

namespace pm::platform::web {

class WebCamera final : public Camera {
  public:
    explicit WebCamera(DebugLog& log);
    [[nodiscard]] std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> open(const std::string& name) override;
    [[nodiscard]] bool hasPermission() const override;
    void requestPermission() override;

  private:
    DebugLog& log_;
};

}  // namespace pm::platform::web
