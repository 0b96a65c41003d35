#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gif/gif_maker.hpp"
#include "platform/engine/controller.hpp"

namespace pm::gif {

// Where the sample animation goes. On POSIX the backslashes are ordinary characters, so this is
// one file of that odd name in the working directory.
std::filesystem::path sampleGifPath();

// A writer set up for the sample animation (two 20 x 20 frames of a small tree whose red dots
// move), aimed at sampleGifPath(). Tests point FileOutputPath elsewhere.
GIFMaker makeSampleGifMaker();

// The scene component that writes the sample animation when its control fires.
class GIFmaker final : public engine::Controller {
  public:
    void describe(engine::Description& d) override {
        d.handler("ProduceGIF", [this] { ProduceGIF(); });
    }
    // Builds everything anew and writes the file; failures of the writer reach the caller (in
    // the app, the engine's boundary logs them).
    void ProduceGIF();

  private:
    [[maybe_unused]] std::vector<std::string> PicFiles;  // part of the component; nothing reads it yet
};

}  // namespace pm::gif
