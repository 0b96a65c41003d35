#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pm::platform {

struct CameraDevice {
    std::string name;
    bool frontFacing = false;
};

// One opened camera. Frames are RGBA8, rows top to bottom.
class CameraStream {
  public:
    virtual ~CameraStream() = default;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    // Fills `rgba` (resized to width*height*4) with the latest frame.
    virtual void pixels(std::vector<std::uint8_t>& rgba) = 0;
};

class Camera {
  public:
    virtual ~Camera() = default;
    [[nodiscard]] virtual std::vector<CameraDevice> devices() = 0;
    // Throws std::runtime_error when no camera of that name can be opened.
    virtual std::unique_ptr<CameraStream> open(const std::string& name) = 0;
    [[nodiscard]] virtual bool hasPermission() const = 0;
    virtual void requestPermission() = 0;
};

}  // namespace pm::platform
