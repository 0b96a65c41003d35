#pragma once
// Intro: the view shown at launch. It asks for camera permission without waiting for the answer,
// types three lines one every 0.2 s, each with its sound, and then gives way to the main view.
// A tap anywhere on it skips straight to the main view: the intro covers the home view, so it
// takes every tap rather than let one press a control under its blank screen.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.hpp"
#include "engine/controller.hpp"
#include "engine/widgets.hpp"

namespace pm::app {

class Intro final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    void start() override;
    void Skip();

    // --- Fields, in the design's order ---
    std::vector<std::string> text;  // the intro lines; the first three are shown

  private:
    std::int32_t i = 0;  // the next line to show

  public:
    engine::Label* introText = nullptr;
    engine::Widget* IntroGO = nullptr;
    engine::Widget* MainGO = nullptr;
    platform::SoundClip AS;

  private:
    void updateText();
    void showMain();
};

}  // namespace pm::app
