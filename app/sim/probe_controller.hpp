#pragma once
// A small controller for the runner's own scenarios: it exercises every kind of call the engine
// makes (handlers with and without arguments, steps, routines, lifecycle, focus) on a test scene.

#include <vector>

#include "engine/controller.hpp"
#include "engine/widgets.hpp"

namespace pm::app::sim {

class ProbeController final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    void start() override;
    void onEnable() override;
    void onApplicationFocus(bool hasFocus) override;

  private:
    engine::Label* Out = nullptr;
    engine::Label* Events = nullptr;
    engine::TextField* Field = nullptr;
    engine::Dropdown* Choice = nullptr;
    engine::Slider* Bar = nullptr;
    engine::Image* Pic = nullptr;
    std::vector<platform::SoundClip> Clips;
    int count_ = 0;
    int ticks_ = 0;

    void note(const std::string& what);
    engine::Routine waitThenWrite();
};

}  // namespace pm::app::sim
