#pragma once

#include <string>
#include <vector>

#include "gif/sample_animation.hpp"
#include "platform/engine/controller.hpp"

namespace pm::app {

// The scene component that writes the sample animation when its control fires.
class GIFmaker final : public engine::Controller {
  public:
    void describe(engine::Description& d) override {
        d.handler("ProduceGIF", [this] { ProduceGIF(); });
    }
    // Builds everything anew and writes the file; failures of the writer reach the caller (in
    // the app, the engine's boundary logs them).
    void ProduceGIF() {
        gif::GIFMaker writer = gif::makeSampleGifMaker();
        writer.CreateGIF();
    }

  private:
    [[maybe_unused]] std::vector<std::string> PicFiles;  // part of the component; nothing reads it yet
};

}  // namespace pm::app
