#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/camera.hpp"

namespace pm::platform {

// Cameras that show a test pattern (colour bars with a moving stripe), each of its own size.
class SyntheticCamera final : public Camera {
  public:
    explicit SyntheticCamera(int count = 1) : count_(count) {}
    [[nodiscard]] std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> open(const std::string& name) override;
    [[nodiscard]] bool hasPermission() const override { return permission_; }
    void requestPermission() override { ++permissionRequests; }

    void setCount(int count) { count_ = count; }
    void setPermission(bool granted) { permission_ = granted; }
    int permissionRequests = 0;

  private:
    int count_;
    bool permission_ = true;
};

}  // namespace pm::platform
