/*
 * Pure choices and pixel copying for the camera code, with no state and no device access.
 * captureDevices() filters, sorts and names the nodes, chooseFrameSize() reduces each offer to one
 * candidate and compares areas, and rgbToRgba() checks all sizes before it writes.
 */
#include "platform/desktop/v4l2_choice.hpp"

#include <linux/videodev2.h>

#include <algorithm>
#include <map>

namespace pm::platform::desktop::v4l2 {

int nodeNumber(const std::string& path) {
    // For "/dev/video12" the last non-digit is the "o", leaving "12". A string of digits only, or
    // one ending in a non-digit, gives -1.
    const auto digits = path.find_last_not_of("0123456789");
    if (digits == std::string::npos || digits + 1 >= path.size()) return -1;
    const std::string tail = path.substr(digits + 1);
    // At most six digits, so that stoi cannot overflow.
    if (tail.size() > 6) return -1;
    return std::stoi(tail);
}

std::vector<CaptureDevice> captureDevices(std::vector<NodeInfo> nodes) {
    std::erase_if(nodes, [](const NodeInfo& n) {
        // capabilities describes the whole device, deviceCaps just this node; the latter counts
        // when the driver says it is filled in.
        const std::uint32_t caps =
            (n.capabilities & V4L2_CAP_DEVICE_CAPS) ? n.deviceCaps : n.capabilities;
        return !(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING);
    });
    std::stable_sort(nodes.begin(), nodes.end(), [](const NodeInfo& a, const NodeInfo& b) {
        return nodeNumber(a.path) < nodeNumber(b.path);
    });
    std::vector<CaptureDevice> out;
    std::map<std::string, int> seen;
    for (const auto& n : nodes) {
        const std::string card = n.card.empty() ? n.path : n.card;
        // Counted per card after sorting, so the lowest node number keeps the plain name and the
        // next one gets " (2)". A node without a card name goes by its path.
        const int count = ++seen[card];
        out.push_back({count == 1 ? card : card + " (" + std::to_string(count) + ")", n.path});
    }
    return out;
}

namespace {

bool fits(FrameSize s, FrameSize limit) {
    const auto longSide = std::max(s.width, s.height);
    const auto shortSide = std::min(s.width, s.height);
    return longSide <= std::max(limit.width, limit.height) &&
           shortSide <= std::min(limit.width, limit.height);
}

std::uint64_t area(FrameSize s) {
    return static_cast<std::uint64_t>(s.width) * s.height;
}

// The largest size of a range that fits within the limit, or its minimum when none does.
FrameSize largestFitting(const SizeOffer& o, FrameSize limit) {
    if (o.stepWidth == 0 || o.stepHeight == 0) return o.min;
    // The limit is turned to match the range: with 1280x720, a range up to 1080x1920 is held to
    // 720x1280.
    const bool portrait = o.max.height > o.max.width;
    const std::uint32_t limW =
        portrait ? std::min(limit.width, limit.height) : std::max(limit.width, limit.height);
    const std::uint32_t limH =
        portrait ? std::max(limit.width, limit.height) : std::min(limit.width, limit.height);
    auto snap = [](std::uint32_t lo, std::uint32_t hi, std::uint32_t step, std::uint32_t want) {
        if (want <= lo) return lo;
        const std::uint32_t top = std::min(hi, want);
        // Rounds down to a step counted from lo: with lo 100, step 48 and want 1280, 1180 / 48 is
        // 24, giving 100 + 1152 = 1252.
        return lo + (top - lo) / step * step;
    };
    return {snap(o.min.width, o.max.width, o.stepWidth, limW),
            snap(o.min.height, o.max.height, o.stepHeight, limH)};
}

}  // namespace

FrameSize chooseFrameSize(const std::vector<SizeOffer>& offers, FrameSize limit) {
    if (offers.empty()) return limit;
    bool found = false;
    FrameSize best{}, smallest{};
    for (const auto& o : offers) {
        const FrameSize candidate = largestFitting(o, limit);
        // Strictly larger, so the first of several equal areas stays.
        if (fits(candidate, limit) && (!found || area(candidate) > area(best))) {
            best = candidate;
            found = true;
        }
        // A width of 0 means that no smallest size has been noted yet.
        if (smallest.width == 0 || area(o.min) < area(smallest)) smallest = o.min;
    }
    return found ? best : smallest;
}

bool rgbToRgba(std::span<const std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
               std::uint32_t stride, std::span<std::uint8_t> rgba) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // The last row may lack its padding: width 2, stride 8 and height 2 need 8 + 6 = 14 bytes, not
    // 16.
    if (stride < rowBytes || rgba.size() != static_cast<std::size_t>(width) * height * 4 ||
        (height > 0 && rgb.size() < static_cast<std::size_t>(stride) * (height - 1) + rowBytes))
        return false;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* src = rgb.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* dst = rgba.data() + static_cast<std::size_t>(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 255;
            src += 3;
            dst += 4;
        }
    }
    return true;
}

}  // namespace pm::platform::desktop::v4l2
