#pragma once
// Several camera services listed as one: the desktop's real cameras and, on request, the test
// camera beside them. A part without permission lists nothing; the set has permission while any
// part has it.

#include <stdexcept>
#include <vector>

#include "platform/camera.hpp"

namespace pm::platform {

class CameraSet final : public Camera {
  public:
    explicit CameraSet(std::vector<Camera*> parts) : parts_(std::move(parts)) {}

    [[nodiscard]] std::vector<CameraDevice> devices() override {
        std::vector<CameraDevice> out;
        for (Camera* p : parts_) {
            if (!p->hasPermission()) continue;
            for (auto& d : p->devices()) out.push_back(std::move(d));
        }
        return out;
    }
    std::unique_ptr<CameraStream> open(const std::string& name) override {
        for (Camera* p : parts_) {
            if (!p->hasPermission()) continue;
            for (const auto& d : p->devices())
                if (d.name == name) return p->open(name);
        }
        throw std::runtime_error("no camera named '" + name + "'");
    }
    [[nodiscard]] bool hasPermission() const override {
        for (const Camera* p : parts_)
            if (p->hasPermission()) return true;
        return false;
    }
    void requestPermission() override {
        for (Camera* p : parts_) p->requestPermission();
    }

  private:
    std::vector<Camera*> parts_;
};

}  // namespace pm::platform
