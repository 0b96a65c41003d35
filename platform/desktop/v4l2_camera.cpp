/*
 * Finds the capture nodes in the device folder and streams from one of them. scan() asks each
 * video node what it is and keeps the usable ones; open() turns a name from that list into a
 * V4l2Stream, whose constructor opens the device and settles the frame size. play() maps the
 * driver's buffers and starts the capture thread, which converts each frame into back_ and swaps
 * it with front_ under frameMutex_; copyFrame() reads front_ under the same lock. pause() joins
 * the thread and releases the buffers, stop() also closes the device, and a later play() reopens
 * it.
 */
#include "platform/desktop/v4l2_camera.hpp"

#include <fcntl.h>
#include <grp.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace pm::platform::desktop {

namespace {

using v4l2::FrameSize;

std::string errorText(int err) {
    return std::strerror(err);
}

// ioctl through libv4l2, retried when a signal interrupts it.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = v4l2_ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

// The kernel's text fields are fixed arrays; strnlen keeps the read inside the array even when no
// terminator is found.
std::string cString(const __u8* text, std::size_t size) {
    const auto* chars = reinterpret_cast<const char*>(text);
    return std::string(chars, strnlen(chars, size));
}

// Falls back to "video" when the node cannot be examined or its group id has no name; the result
// only goes into a log message.
std::string groupOf(const std::filesystem::path& node) {
    struct stat st {};
    if (::stat(node.c_str(), &st) != 0) return "video";
    if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    return "video";
}

// The sizes the device offers, over all its formats (libv4l2 converts any of them to RGB).
std::vector<v4l2::SizeOffer> offeredSizes(int fd) {
    std::vector<v4l2::SizeOffer> offers;
    // V4L2 lists have no count: the index goes up until the ioctl refuses it, and that refusal is
    // the normal end.
    for (__u32 i = 0;; ++i) {
        v4l2_fmtdesc fmt{};
        fmt.index = i;
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd, VIDIOC_ENUM_FMT, &fmt) != 0) break;
        for (__u32 j = 0;; ++j) {
            v4l2_frmsizeenum size{};
            size.index = j;
            size.pixel_format = fmt.pixelformat;
            if (xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0) break;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                const FrameSize s{size.discrete.width, size.discrete.height};
                // Steps of 0 mark a discrete size, which largestFitting() returns unchanged.
                offers.push_back({s, s, 0, 0});
            } else {
                const auto& sw = size.stepwise;
                // One range covers all sizes of the format, hence the break below. A step of 0 is
                // raised to 1, since 0 would make the range look like a discrete size.
                offers.push_back({{sw.min_width, sw.min_height},
                                  {sw.max_width, sw.max_height},
                                  std::max<__u32>(1, sw.step_width),
                                  std::max<__u32>(1, sw.step_height)});
                break;
            }
        }
    }
    return offers;
}

// One opened device with its capture thread. openDevice() and startStreaming() run only while no
// capture thread exists, so the thread can read the size, the descriptor and the buffer list
// without a lock; only front_ and failure_ need frameMutex_.
class V4l2Stream final : public CameraStream {
  public:
    V4l2Stream(std::string path, DebugLog& log) : path_(std::move(path)), log_(log) { openDevice(); }
    ~V4l2Stream() override { stop(); }
    V4l2Stream(const V4l2Stream&) = delete;
    V4l2Stream& operator=(const V4l2Stream&) = delete;

    void play() override {
        if (streaming_) return;
        // A failure here is logged instead of thrown, and endStreaming() undoes a start that got
        // only part of the way. The constructor, in contrast, lets the error of openDevice()
        // through.
        try {
            if (fd_ < 0) openDevice();
            startStreaming();
        } catch (const std::exception& e) {
            log_.log(std::string("camera: ") + e.what());
            endStreaming();
        }
    }
    void pause() override { endStreaming(); }
    void stop() override {
        // Must come before the close: the thread still polls the descriptor and the buffers are
        // still mapped until this returns.
        endStreaming();
        if (fd_ >= 0) v4l2_close(fd_);
        fd_ = -1;
    }
    [[nodiscard]] bool isPlaying() const override {
        if (failed_ && !failureSaid_) {
            // Said here, on the UI thread, rather than from the capture thread.
            failureSaid_ = true;
            const std::lock_guard lock(frameMutex_);
            log_.log("camera: " + path_ + ": " + failure_);
        }
        return streaming_ && !failed_;
    }
    [[nodiscard]] int width() const override { return static_cast<int>(width_); }
    [[nodiscard]] int height() const override { return static_cast<int>(height_); }
    [[nodiscard]] std::uint64_t frameNumber() const override { return frames_; }

    bool copyFrame(std::span<std::uint8_t> rgba) override {
        const std::lock_guard lock(frameMutex_);
        // False before the first frame, or when the caller's buffer is not exactly width * height
        // * 4 bytes. The lock lasts through the copy so that a swap cannot mix two frames.
        if (frames_ == 0 || rgba.size() != front_.size()) return false;
        std::memcpy(rgba.data(), front_.data(), front_.size());
        return true;
    }

  private:
    struct Buffer {
        void* start = MAP_FAILED;
        std::size_t length = 0;
    };

    void openDevice() {
        // Non-blocking, so that taking a buffer when none is ready returns EAGAIN instead of
        // holding up the capture thread.
        fd_ = v4l2_open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) throw std::runtime_error(path_ + ": " + errorText(errno));
        const FrameSize want = v4l2::chooseFrameSize(offeredSizes(fd_), V4l2Camera::kFrameLimit);
        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = want.width;
        fmt.fmt.pix.height = want.height;
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        fmt.fmt.pix.field = V4L2_FIELD_NONE;
        // The driver may change the request and writes its choice back into fmt, so success alone
        // does not prove that RGB was accepted.
        if (xioctl(fd_, VIDIOC_S_FMT, &fmt) != 0 || fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
            // Saved first, because closing the device may overwrite errno.
            const int err = errno;
            v4l2_close(fd_);
            fd_ = -1;
            throw std::runtime_error(path_ + ": no RGB frames (" + errorText(err) + ")");
        }
        const std::lock_guard lock(frameMutex_);
        // The size the driver settled on, which may differ from the one asked for.
        width_ = fmt.fmt.pix.width;
        height_ = fmt.fmt.pix.height;
        // A driver may report fewer bytes per line than a row needs, such as 0; for a width of
        // 1280 the stride is then 3840.
        stride_ = std::max(fmt.fmt.pix.bytesperline, width_ * 3);
        front_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
        back_.assign(front_.size(), 0);
        // frames_ goes on counting across a reopen, so a new frame never repeats an old number.
    }

    void startStreaming() {
        v4l2_requestbuffers req{};
        // A wish only: the driver writes the number it really granted back into count, and the
        // code below goes by that.
        req.count = 4;
        req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        req.memory = V4L2_MEMORY_MMAP;
        if (xioctl(fd_, VIDIOC_REQBUFS, &req) != 0 || req.count == 0)
            throw std::runtime_error(path_ + ": no capture buffers (" + errorText(errno) + ")");
        // Every entry starts as MAP_FAILED, so after an error midway endStreaming() unmaps just
        // the buffers that were mapped.
        buffers_.assign(req.count, Buffer{});
        for (__u32 i = 0; i < req.count; ++i) {
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            buf.index = i;
            if (xioctl(fd_, VIDIOC_QUERYBUF, &buf) != 0)
                throw std::runtime_error(path_ + ": " + errorText(errno));
            buffers_[i].length = buf.length;
            buffers_[i].start = v4l2_mmap(nullptr, buf.length, PROT_READ | PROT_WRITE, MAP_SHARED,
                                          fd_, buf.m.offset);
            if (buffers_[i].start == MAP_FAILED)
                throw std::runtime_error(path_ + ": " + errorText(errno));
            // Hands the empty buffer to the driver, which can only fill buffers that are queued.
            if (xioctl(fd_, VIDIOC_QBUF, &buf) != 0)
                throw std::runtime_error(path_ + ": " + errorText(errno));
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (xioctl(fd_, VIDIOC_STREAMON, &type) != 0)
            throw std::runtime_error(path_ + ": " + errorText(errno));
        // The flags are set before the thread starts: it tests running_ at once, and clearing
        // failed_ later could wipe out a failure it had already reported.
        failed_ = false;
        failureSaid_ = false;
        running_ = true;
        streaming_ = true;
        thread_ = std::thread([this] { capture(); });
    }

    // Ends the capture thread and gives the buffers back; the device stays open.
    void endStreaming() {
        // The thread goes first, since it uses the buffers and the descriptor. This also works
        // after a start that failed partway, when there is no thread to join and streaming_ is
        // still false.
        running_ = false;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0 && streaming_) {
            v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            xioctl(fd_, VIDIOC_STREAMOFF, &type);
        }
        for (auto& b : buffers_)
            if (b.start != MAP_FAILED) v4l2_munmap(b.start, b.length);
        buffers_.clear();
        if (fd_ >= 0) {
            // A count of 0 asks the driver to free its buffers. It comes after the unmapping
            // because a driver may refuse while buffers are still mapped.
            v4l2_requestbuffers req{};
            req.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            req.memory = V4L2_MEMORY_MMAP;
            xioctl(fd_, VIDIOC_REQBUFS, &req);
        }
        streaming_ = false;
    }

    // The capture thread: waits for a filled buffer at most a tenth of a second at a time (so
    // stopping never waits longer), converts it into the back frame and swaps it to the front.
    void capture() {
        while (running_) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
                fail("the camera stopped delivering frames");
                return;
            }
            if (ready == 0) continue;
            v4l2_buffer buf{};
            buf.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buf.memory = V4L2_MEMORY_MMAP;
            if (xioctl(fd_, VIDIOC_DQBUF, &buf) != 0) {
                // Nothing to take after all, which is no failure; go back to waiting.
                if (errno == EAGAIN) continue;
                fail(errorText(errno));
                return;
            }
            // A frame the driver marks as damaged is not shown, but its buffer still goes back to
            // the queue below.
            if (buf.index < buffers_.size() && !(buf.flags & V4L2_BUF_FLAG_ERROR)) {
                const auto* data = static_cast<const std::uint8_t*>(buffers_[buf.index].start);
                // When bytesused is 0 the whole buffer counts as filled.
                const std::size_t used = buf.bytesused ? buf.bytesused : buffers_[buf.index].length;
                // Converted without the lock, since only this thread touches back_ while
                // capturing; the lock covers just the swap and the count.
                if (v4l2::rgbToRgba({data, used}, width_, height_, stride_, back_)) {
                    const std::lock_guard lock(frameMutex_);
                    front_.swap(back_);
                    ++frames_;
                }
            }
            // Each buffer taken out must be queued again, or the driver would soon have none left
            // to fill.
            if (xioctl(fd_, VIDIOC_QBUF, &buf) != 0) {
                fail(errorText(errno));
                return;
            }
        }
    }

    void fail(const std::string& why) {
        {
            const std::lock_guard lock(frameMutex_);
            failure_ = why;
        }
        // Set after failure_ is written, so isPlaying() finds the reason in place once it sees the
        // flag.
        failed_ = true;
    }

    std::string path_;
    DebugLog& log_;
    int fd_ = -1;
    std::uint32_t width_ = 0, height_ = 0, stride_ = 0;
    std::vector<Buffer> buffers_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<bool> failed_{false};
    // Stays true after the capture thread has failed, so that endStreaming() still turns the
    // stream off; isPlaying() therefore checks failed_ as well.
    bool streaming_ = false;
    mutable std::mutex frameMutex_;
    std::string failure_;  // why the capture thread ended, under frameMutex_
    mutable bool failureSaid_ = false;
    // Kept at the same size, so that swapping them needs no allocation and copyFrame() can check
    // against front_ alone.
    std::vector<std::uint8_t> front_, back_;
    std::atomic<std::uint64_t> frames_{0};
};

}  // namespace

// Touches no device; the first call of devices(), hasPermission() or open() does the scan.
V4l2Camera::V4l2Camera(DebugLog& log, std::filesystem::path devFolder)
    : log_(log), devFolder_(std::move(devFolder)) {}

void V4l2Camera::scan() const {
    scanned_ = true;
    denied_ = false;
    std::vector<v4l2::NodeInfo> nodes;
    std::string deniedNode;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop, and so no cameras,
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(devFolder_, ec)) {
        const std::string name = entry.path().filename().string();
        // "video0" passes; "video" has no number and is skipped.
        if (name.rfind("video", 0) != 0 || v4l2::nodeNumber(name) < 0) continue;
        // A plain open is enough to ask what the node is; libv4l2 is for streaming.
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // Only a refusal of access counts as denied; a node that fails to open for another
            // reason is just left out.
            if (errno == EACCES || errno == EPERM) {
                denied_ = true;
                if (deniedNode.empty()) deniedNode = entry.path().string();
            }
            continue;
        }
        v4l2_capability cap{};
        if (::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0)
            nodes.push_back({entry.path().string(), cString(cap.card, sizeof cap.card),
                             cString(cap.bus_info, sizeof cap.bus_info), cap.capabilities,
                             cap.device_caps});
        ::close(fd);
    }
    found_ = v4l2::captureDevices(std::move(nodes));
    if (denied_ && !deniedSaid_) {
        deniedSaid_ = true;
        log_.log("camera: " + deniedNode + " may not be opened; members of the group '" +
                 groupOf(deniedNode) + "' may use it (then log in again)");
    }
}

std::vector<CameraDevice> V4l2Camera::devices() {
    // Scans on every call, so cameras plugged in or removed since the last one are noticed.
    scan();
    std::vector<CameraDevice> out;
    for (const auto& d : found_) out.push_back({d.name, false});
    return out;
}

bool V4l2Camera::hasPermission() const {
    if (!scanned_) scan();
    // A camera that may not be opened while no other is usable: access was not granted.
    return !(denied_ && found_.empty());
}

std::unique_ptr<CameraStream> V4l2Camera::open(const std::string& name) {
    if (!scanned_) scan();
    // Looks in the result of the last scan. The stream's constructor opens the device, so its
    // errors reach the caller from here too.
    for (const auto& d : found_)
        if (d.name == name) return std::make_unique<V4l2Stream>(d.path, log_);
    throw std::runtime_error("no camera named '" + name + "'");
}

}  // namespace pm::platform::desktop
