#pragma once
// PhotoGhost: over the camera's live preview, the last photo taken, turned as it was stored and
// drawn at a third of its opacity (the "ghost" style), so each day's photo can be taken from the
// same spot. The toggle beside the title shows or hides it and is remembered. The ghost is a
// widget of its own over the preview: the photo is encoded from the camera's frame, never from
// the screen, so it cannot contain the ghost.

#include <string_view>

#include "engine/controller.hpp"
#include "engine/widgets.hpp"

namespace pm::app {

// int, 0 or 1: whether the camera view shows the ghost; absent: not shown, as before it existed.
inline constexpr std::string_view kGhostShownKey = "GhostShown";

class PhotoGhost final : public engine::Controller {
  public:
    void describe(engine::Description& d) override;
    // The camera view was shown: the newest photo as it is now, and the stored choice.
    void onEnable() override;
    void OnGhostToggle();

    engine::Image* Ghost = nullptr;
    engine::Toggle* GhostToggle = nullptr;

  private:
    // Loads the newest photo into the ghost; false (said when the ghost is asked for) when there
    // is none or it cannot be decoded.
    bool loadNewestPhoto();
    void showGhost();
    bool restoring_ = false;  // the toggle is set from the store, not by the user
    bool havePhoto_ = false;
};

}  // namespace pm::app
