#pragma once

#include <string>
#include <vector>

#include "engine/controller.hpp"

namespace pm::app {

// The scene component that writes the sample animation when its control fires.
class GIFmaker final : public engine::Controller {
  public:
    void describe(engine::Description& d) override {
        d.handler("ProduceGIF", [this] { ProduceGIF(); });
    }
    // Builds everything anew and writes xmastree.gif into the gallery folder, then says where it
    // went, or why it could not be written.
    void ProduceGIF();

  private:
    [[maybe_unused]] std::vector<std::string> PicFiles;  // part of the component; nothing reads it yet
};

}  // namespace pm::app
