#pragma once
// The desktop's real cameras, through Video4Linux2 and libv4l2 (which converts whatever the
// device delivers to RGB). Cameras are the /dev/video* capture nodes, named by their card. A
// stream captures with mmap buffers on a thread of its own and hands the latest frame over, so
// the UI thread never waits for the device. Permission is access to the device node: a camera
// that exists but may not be opened means permission is not granted, and the log says which
// group gives access.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/camera.hpp"
#include "platform/debug_log.hpp"
#include "platform/desktop/v4l2_choice.hpp"

namespace pm::platform::desktop {

class V4l2Camera final : public Camera {
  public:
    // The largest frame asked of a camera: the screen is 720 wide, a photo need not be larger.
    static constexpr v4l2::FrameSize kFrameLimit{1280, 720};

    explicit V4l2Camera(DebugLog& log, std::filesystem::path devFolder = "/dev");

    [[nodiscard]] std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> open(const std::string& name) override;
    [[nodiscard]] bool hasPermission() const override;
    // The desktop cannot ask for access; the log has said how to get it.
    void requestPermission() override {}

  private:
    void scan() const;

    DebugLog& log_;
    std::filesystem::path devFolder_;
    mutable bool scanned_ = false;
    mutable bool denied_ = false;  // some node exists that may not be opened
    mutable bool deniedSaid_ = false;
    mutable std::vector<v4l2::CaptureDevice> found_;
};

}  // namespace pm::platform::desktop
