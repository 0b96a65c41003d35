#include "platform/common/synthetic_camera.hpp"

#include <stdexcept>

namespace pm::platform {

namespace {

class SyntheticStream final : public CameraStream {
  public:
    SyntheticStream(int index, int w, int h) : index_(index), w_(w), h_(h) {}
    void play() override { playing_ = true; }
    void pause() override { playing_ = false; }
    void stop() override { playing_ = false; }
    [[nodiscard]] bool isPlaying() const override { return playing_; }
    [[nodiscard]] int width() const override { return w_; }
    [[nodiscard]] int height() const override { return h_; }
    void pixels(std::vector<std::uint8_t>& rgba) override {
        static constexpr std::uint8_t kBars[8][3] = {
            {235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
            {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};
        rgba.resize(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4);
        const int stripe = (frame_++ * 4 + index_ * 37) % (h_ > 0 ? h_ : 1);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const auto* c = kBars[(x * 8) / (w_ > 0 ? w_ : 1)];
                const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                                static_cast<std::size_t>(x)) *
                               4;
                const bool onStripe = y >= stripe && y < stripe + 8;
                rgba[i] = onStripe ? 255 : c[0];
                rgba[i + 1] = onStripe ? 128 : c[1];
                rgba[i + 2] = onStripe ? 0 : c[2];
                rgba[i + 3] = 255;
            }
        }
    }

  private:
    int index_, w_, h_;
    int frame_ = 0;
    bool playing_ = false;
};

}  // namespace

std::vector<CameraDevice> SyntheticCamera::devices() {
    std::vector<CameraDevice> out;
    for (int i = 0; i < count_; ++i)
        out.push_back({"Synthetic Camera " + std::to_string(i), i == 1});
    return out;
}

std::unique_ptr<CameraStream> SyntheticCamera::open(const std::string& name) {
    for (int i = 0; i < count_; ++i) {
        if (name == "Synthetic Camera " + std::to_string(i)) {
            // Landscape sensors, as phone cameras deliver them; each camera a little different.
            return std::make_unique<SyntheticStream>(i, 64 + 16 * i, 48 + 12 * i);
        }
    }
    throw std::runtime_error("no camera named '" + name + "'");
}

}  // namespace pm::platform
