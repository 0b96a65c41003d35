#pragma once
// The decisions of the Video4Linux2 camera that need no device: which nodes are cameras and what
// they are called, which frame size to ask for, and the copy of a converted RGB frame into the
// RGBA frames the app takes. Kept apart from the device code so they can be tested here.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pm::platform::desktop::v4l2 {

// What VIDIOC_QUERYCAP told of one /dev/video* node.
struct NodeInfo {
    std::string path;     // "/dev/video0"
    std::string card;     // the device's own name
    std::string busInfo;  // where it is attached
    std::uint32_t capabilities = 0;
    std::uint32_t deviceCaps = 0;  // of this node, valid when capabilities has V4L2_CAP_DEVICE_CAPS
};

struct CaptureDevice {
    std::string name;  // unique among the listed ones
    std::string path;
};

// The nodes that capture video frames with streaming I/O (a camera's metadata and output nodes are
// left out), in node-number order, named by their card; a name that repeats gets " (2)", " (3)".
[[nodiscard]] std::vector<CaptureDevice> captureDevices(std::vector<NodeInfo> nodes);

// The number in "/dev/video12"; -1 for a name that has none.
[[nodiscard]] int nodeNumber(const std::string& path);

struct FrameSize {
    std::uint32_t width = 0, height = 0;
    friend bool operator==(const FrameSize&, const FrameSize&) = default;
};

// Sizes a device offers for a format: one discrete size, or a range from min to max in steps.
struct SizeOffer {
    FrameSize min, max;
    std::uint32_t stepWidth = 0, stepHeight = 0;  // 0 for a discrete size (min == max)
};

// The size to ask for: the largest offered that fits within `limit` (either way round, so a
// portrait sensor is treated like a landscape one); when none fits, the smallest offered. Ranges
// offer their largest fitting step. No offer at all gives `limit`, for the driver to adjust.
[[nodiscard]] FrameSize chooseFrameSize(const std::vector<SizeOffer>& offers, FrameSize limit);

// Copies a packed 24-bit RGB frame whose rows are `stride` bytes apart into tightly packed RGBA8
// with opaque alpha. `rgba` must hold width * height * 4 bytes and `rgb` height rows of `stride`
// (at least width * 3) bytes; otherwise nothing is copied and the result is false.
bool rgbToRgba(std::span<const std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
               std::uint32_t stride, std::span<std::uint8_t> rgba);

}  // namespace pm::platform::desktop::v4l2
