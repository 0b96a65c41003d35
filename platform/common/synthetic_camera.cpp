/*
 * Produces camera pictures by calculation: the clock gives a frame number, and the number gives
 * the pattern, so no thread or timer runs. Opening a camera by name yields a stream, which has no
 * frame until it is played. Copying a frame works out the current number, redraws only if that
 * number was not the last one drawn, and hands over the pixels. Pausing or stopping freezes the
 * number. Cameras and streams hold the clock by reference, so it must outlive them.
 */
#include "platform/common/synthetic_camera.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace pm::platform {

namespace {

// Colour bars, a bright band that runs down the picture and a block that runs across it, and a
// white corner mark at the sensor's top left so a turned preview shows which way is up.
void drawPattern(std::vector<std::uint8_t>& rgba, int w, int h, std::uint64_t frame, int index) {
    static constexpr std::uint8_t kBars[8][3] = {
        {235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
        {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
    // Keeps the products below well within int; the pattern jumps once every 100,000 frames.
    const auto f = static_cast<int>(frame % 100000);
    // For camera 0 at 640 x 480, frame 10 puts a band 20 rows high at row 60 and an 80-pixel block
    // at (80, 360). The index term shifts the band, so cameras differ at the same frame number.
    const int band = (f * 6 + index * 37) % h;
    const int bandHeight = std::max(4, h / 24);
    const int block = std::max(8, std::min(w, h) / 6);
    const int blockX = (f * 8) % std::max(1, w - block);
    const int blockY = h - block - h / 12;
    const int mark = std::max(6, std::min(w, h) / 10);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        const bool onBand = y >= band && y < band + bandHeight;
        for (int x = 0; x < w; ++x) {
            // Since x < w, the index stays within 0 to 7: at a width of 640 each bar is 80 pixels
            // wide, and x = 639 gives 7.
            const std::uint8_t* c = kBars[(x * 8) / w];
            std::uint8_t r = c[0], g = c[1], b = c[2];
            if (onBand) {
                r = 255;
                g = 128;
                b = 0;
            }
            if (x >= blockX && x < blockX + block && y >= blockY && y < blockY + block) {
                r = 20;
                g = 20;
                b = 20;
            }
            // An L with arms a third of the mark thick, 16 of 48 pixels at 640 x 480. It is
            // painted last so that neither band nor block can cover it.
            if (x < mark && y < mark && (x < mark / 3 || y < mark / 3)) r = g = b = 255;
            row[x * 4] = r;
            row[x * 4 + 1] = g;
            row[x * 4 + 2] = b;
            row[x * 4 + 3] = 255;
        }
    }
}

class SyntheticStream final : public CameraStream {
  public:
    SyntheticStream(const Clock& clock, int index, int w, int h)
        : clock_(clock),
          index_(index),
          w_(w),
          h_(h),
          frame_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}

    // Held at frame 30, the start time is set one second back, so the number reads 31 at once.
    // This works after a stop as after a pause.
    void play() override {
        if (state_ == State::Playing) return;
        // Frame numbers go on from where the camera stood, so a new frame never repeats one.
        startedAt_ = clock_.monotonic() - static_cast<double>(heldFrame_) / kRate;
        state_ = State::Playing;
    }
    void pause() override {
        if (state_ != State::Playing) return;
        // Must be read before the state changes, because frameNumber() counts only while playing
        // and otherwise returns the held number.
        heldFrame_ = frameNumber();
        state_ = State::Paused;
    }
    void stop() override {
        heldFrame_ = frameNumber();
        state_ = State::Stopped;
    }
    [[nodiscard]] bool isPlaying() const override { return state_ == State::Playing; }
    [[nodiscard]] int width() const override { return w_; }
    [[nodiscard]] int height() const override { return h_; }

    // 0 means that no frame exists yet; playing counts from 1. After 0.1 s the result is 1 + 3 =
    // 4. A clock reading before the start counts as no time passed.
    [[nodiscard]] std::uint64_t frameNumber() const override {
        if (state_ != State::Playing) return heldFrame_;
        const double t = std::max(0.0, clock_.monotonic() - startedAt_);
        // A small margin, so a frame falls due exactly at its multiple of the period.
        return 1 + static_cast<std::uint64_t>(std::floor(t * kRate + 1e-6));
    }

    // Returns false and leaves `rgba` untouched before the first play or when its size is not
    // exactly one frame. A paused or stopped stream still gives its held frame. As 0 is turned
    // away here, drawn_ starting at 0 makes the first frame get drawn.
    bool copyFrame(std::span<std::uint8_t> rgba) override {
        const std::uint64_t n = frameNumber();
        if (n == 0 || rgba.size() != frame_.size()) return false;
        if (n != drawn_) {
            drawPattern(frame_, w_, h_, n, index_);
            drawn_ = n;
        }
        std::memcpy(rgba.data(), frame_.data(), frame_.size());
        return true;
    }

  private:
    static constexpr double kRate = SyntheticCamera::kFrameRate;
    enum class State { Idle, Playing, Paused, Stopped };
    const Clock& clock_;
    int index_, w_, h_;
    State state_ = State::Idle;
    double startedAt_ = 0;
    std::uint64_t heldFrame_ = 0;
    std::uint64_t drawn_ = 0;
    std::vector<std::uint8_t> frame_;
};

}  // namespace

// Both the device list and open() take names from here, so a listed name is one that opens.
std::string SyntheticCamera::nameOf(int index) {
    return "Test camera " + std::to_string(index);
}

std::vector<CameraDevice> SyntheticCamera::devices() {
    std::vector<CameraDevice> out;
    for (int i = 0; i < count_; ++i) out.push_back({nameOf(i), i == 1});
    return out;
}

// The count is read at each call: lowering it makes the higher names throw from then on, while
// streams already open keep running. Opening one name twice gives two streams with separate frame
// counts.
std::unique_ptr<CameraStream> SyntheticCamera::open(const std::string& name) {
    for (int i = 0; i < count_; ++i) {
        if (name == nameOf(i)) {
            const bool portrait = i == 1;
            return std::make_unique<SyntheticStream>(clock_, i, portrait ? 480 : 640,
                                                     portrait ? 640 : 480);
        }
    }
    throw std::runtime_error("no camera named '" + name + "'");
}

}  // namespace pm::platform
