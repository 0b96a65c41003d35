// The Video4Linux2 camera's decisions that need no device, and how it reads a /dev folder. The
// streaming itself needs a real camera, which test machines do not have.
#include <gtest/gtest.h>
#include <linux/videodev2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/desktop/v4l2_camera.hpp"
#include "platform/desktop/v4l2_choice.hpp"
#include "platform/headless/capture_log.hpp"

namespace pm::platform::desktop::v4l2 {
namespace {

constexpr std::uint32_t kCamera = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;

// The whole-device capabilities claim a camera for every node built here, so deviceCaps has to
// decide. Going by the device's own set would list the metadata and output nodes as well.
NodeInfo node(std::string path, std::string card, std::uint32_t deviceCaps) {
    return {std::move(path), std::move(card), "usb-1", V4L2_CAP_DEVICE_CAPS | kCamera, deviceCaps};
}

// Nodes 1, 3 and 4 drop out, as each lacks capture or streaming. The rest sort by number, not as
// text, so video10 follows video5 and is the Desk Cam that gets "(2)". An empty card name falls
// back to the path.
TEST(V4l2Devices, CaptureNodesInNodeOrderWithUniqueNames) {
    const auto found = captureDevices({
        node("/dev/video10", "Desk Cam", kCamera),
        node("/dev/video1", "Desk Cam", V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING),
        node("/dev/video2", "Desk Cam", kCamera),
        node("/dev/video3", "Loop out", V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING),
        node("/dev/video4", "Read only", V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE),
        node("/dev/video0", "Built-in", kCamera),
        // A driver without per-node capabilities: the device's own count.
        {"/dev/video5", "", "pci-1", kCamera, 0},
    });
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].name, "Built-in");
    EXPECT_EQ(found[0].path, "/dev/video0");
    EXPECT_EQ(found[1].name, "Desk Cam");
    EXPECT_EQ(found[1].path, "/dev/video2");
    EXPECT_EQ(found[2].name, "/dev/video5");
    EXPECT_EQ(found[3].name, "Desk Cam (2)");
    EXPECT_EQ(found[3].path, "/dev/video10");
}

// -1 means no usable number. 99999999 would fit in an int, so the refusal is a limit of nodeNumber
// itself.
TEST(V4l2Devices, NodeNumbers) {
    EXPECT_EQ(nodeNumber("/dev/video0"), 0);
    EXPECT_EQ(nodeNumber("video12"), 12);
    EXPECT_EQ(nodeNumber("/dev/video"), -1);
    EXPECT_EQ(nodeNumber("/dev/video99999999"), -1);
}

// A fixed size is written as a range whose smallest and largest sizes are equal, with steps of 0.
SizeOffer discrete(std::uint32_t w, std::uint32_t h) {
    return {{w, h}, {w, h}, 0, 0};
}

// The limit also holds turned on its side, which is why 720 x 1280 fits. In the stepped range,
// width reaches 160 + 70 * 16 = 1280, but height stops at 120 + 37 * 16 = 712, since one more step
// gives 728. With no offers the limit itself comes back.
TEST(V4l2FrameSize, LargestThatFitsElseSmallest) {
    const FrameSize limit{1280, 720};
    struct Case {
        const char* what;
        std::vector<SizeOffer> offers;
        FrameSize expected;
    };
    const std::vector<Case> cases = {
        {"the limit itself", {discrete(640, 480), discrete(1280, 720), discrete(1920, 1080)},
         {1280, 720}},
        {"largest below", {discrete(1920, 1080), discrete(320, 240), discrete(800, 600)},
         {800, 600}},
        {"4:3 wider than 16:9 is too tall", {discrete(1280, 960), discrete(960, 720)}, {960, 720}},
        {"a portrait sensor", {discrete(480, 640), discrete(720, 1280), discrete(1080, 1920)},
         {720, 1280}},
        {"nothing fits: the smallest", {discrete(3840, 2160), discrete(1920, 1080)}, {1920, 1080}},
        {"a range, snapped to its steps", {{{160, 120}, {4000, 3000}, 16, 16}}, {1280, 712}},
        {"a range below the limit", {{{160, 120}, {640, 480}, 8, 8}}, {640, 480}},
        {"no offer: the driver adjusts", {}, {1280, 720}},
    };
    for (const auto& c : cases) {
        const FrameSize got = chooseFrameSize(c.offers, limit);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.width << " x " << got.height;
    }
}

TEST(V4l2Frames, RgbRowsWithPaddingBecomeOpaqueRgba) {
    // Two rows of two pixels, each row padded to 8 bytes.
    const std::vector<std::uint8_t> rgb = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE,
                                           7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    std::vector<std::uint8_t> rgba(16, 0);
    // The arguments after the frame are width, height and stride. The 0xEE bytes mark the padding,
    // so any that were copied would show in the result.
    ASSERT_TRUE(rgbToRgba(rgb, 2, 2, 8, rgba));
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11,
                                               12, 255}));

    // The last row needs no padding after it.
    const std::vector<std::uint8_t> tight(rgb.begin(), rgb.begin() + 14);
    // 14 bytes are enough: one full stride of 8, then the 6 bytes of the last row's pixels.
    EXPECT_TRUE(rgbToRgba(tight, 2, 2, 8, rgba));

    // Sizes that do not match copy nothing.
    std::vector<std::uint8_t> untouched(16, 7);
    EXPECT_FALSE(rgbToRgba(rgb, 2, 2, 5, untouched));                     // stride below a row
    EXPECT_FALSE(rgbToRgba({rgb.data(), 10}, 2, 2, 8, untouched));        // frame cut short
    std::vector<std::uint8_t> small(12, 7);
    EXPECT_FALSE(rgbToRgba(rgb, 2, 2, 8, small));                         // buffer too small
    // The output must be untouched after a refusal, so sizes have to be checked before the first
    // pixel is written.
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(16, 7));
}

// Plain files in a temporary folder take the place of /dev, so listing and permission handling run
// without a camera.
class V4l2Folder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / "pressmark-dev-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dev_ can
        // be set only afterwards.
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dev_ = templ;
    }
    void TearDown() override {
        // The error_code form keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dev_, ec);
    }
    // The content goes in before the permissions change, as a file created with no permissions
    // could not be reopened for writing.
    void makeNode(const std::string& name, std::filesystem::perms perms) {
        std::ofstream(dev_ / name) << "not a device";
        std::filesystem::permissions(dev_ / name, perms);
    }
    std::filesystem::path dev_;
    headless::CaptureLog log_;
};

// These files can be opened but are no video devices. That counts as permission granted with no
// camera present, and is not worth a log line; only opening one by name throws.
TEST_F(V4l2Folder, NodesThatAreNotCamerasAreNotListed) {
    makeNode("video0", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    makeNode("videoX", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    V4l2Camera camera(log_, dev_);
    EXPECT_TRUE(camera.devices().empty());
    EXPECT_TRUE(camera.hasPermission());
    EXPECT_THROW((void)camera.open("video0"), std::runtime_error);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(V4l2Folder, ACameraThatMayNotBeOpenedIsPermissionNotGrantedSaidOnce) {
    // Root passes the file mode checks, so a refused open cannot be produced for it.
    if (geteuid() == 0) GTEST_SKIP() << "root opens every node";
    makeNode("video0", std::filesystem::perms::none);
    V4l2Camera camera(log_, dev_);
    EXPECT_FALSE(camera.hasPermission());
    EXPECT_TRUE(camera.devices().empty());
    // Both calls above meet the same refused node, yet only one line may be logged.
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find("video0"), std::string::npos);
    EXPECT_NE(log_.lines[0].find("group"), std::string::npos);
}

}  // namespace
}  // namespace pm::platform::desktop::v4l2
