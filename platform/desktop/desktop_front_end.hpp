#pragma once
// The desktop loop: frames at 60 Hz through the engine with SDL input, drawing into the screen
// target and presenting it (toasts on top) in the window. Between frames it sleeps until the next
// frame or the next scheduled call, whichever is sooner, and runs a call that falls due before the
// next frame at its time rather than up to a frame late.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/desktop/desktop_clock.hpp"
#include "platform/desktop/desktop_window.hpp"
#include "platform/desktop/input_router.hpp"
#include "platform/desktop/interaction_state.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/desktop/toast_overlay.hpp"
#include "platform/engine/engine.hpp"

namespace pm::platform::desktop {

struct RunOptions {
    std::optional<std::uint64_t> frames;  // stop after this many frames
    std::filesystem::path screenshot;     // written as PNG when the loop ends, if not empty
};

class DesktopFrontEnd {
  public:
    DesktopFrontEnd(DesktopWindow& window, engine::Engine& engine, ToastOverlay& toasts,
                    const DesktopClock& clock);

    // Runs until the window closes (or the frame count is reached).
    void run(const RunOptions& options);
    // What the screen target shows now, toasts included.
    [[nodiscard]] Texture screenshot() const;

  private:
    void pollInput();
    void handle(const SDL_Event& e);
    void draw();
    void present();

    DesktopWindow& window_;
    engine::Engine& engine_;
    ToastOverlay& toasts_;
    const DesktopClock& clock_;
    InteractionState state_;
    SceneRenderer renderer_;
    InputRouter input_;
    bool quit_ = false;
};

}  // namespace pm::platform::desktop
