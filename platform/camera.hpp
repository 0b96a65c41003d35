#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pm::platform {

struct CameraDevice {
    std::string name;
    bool frontFacing = false;
};

// One opened camera. Frames are RGBA8, rows top to bottom, as the sensor delivers them (never
// rotated). play() after stop() opens the same camera again.
class CameraStream {
  public:
    virtual ~CameraStream() = default;
    virtual void play() = 0;
    // Keeps the last frame; play() resumes.
    virtual void pause() = 0;
    // Releases the device; play() opens it again.
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    // The size of the frames it delivers now. A camera may settle on its final size only after
    // its first frames, so callers look again each frame.
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    // Moves on with every new frame; 0 until the first one.
    [[nodiscard]] virtual std::uint64_t frameNumber() const = 0;
    // Copies the latest frame into `rgba`, which must hold width() * height() * 4 bytes. Returns
    // false, leaving `rgba` as it is, when there is no frame yet or the size does not match.
    virtual bool copyFrame(std::span<std::uint8_t> rgba) = 0;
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
