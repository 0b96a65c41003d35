#pragma once
// Asks before the app is closed while something would be lost (a running session, a count not
// yet submitted). It is a view of the app, not a system dialog, so the frame loop and the session
// behind it run on while it is open. "Keep going" (or Escape) closes the question; "Discard and
// quit" ends the app.

#include <string>

#include "engine/controller.hpp"
#include "engine/widgets.hpp"

namespace pm::app {

class QuitQuestion final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;

    void Ask(const std::string& question);
    void Stay();
    void Quit();

    engine::Widget* Question = nullptr;
    engine::Label* QuestionText = nullptr;
};

}  // namespace pm::app
