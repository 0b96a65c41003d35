#pragma once
// The window's renderer without a window: a software SDL renderer over a 720 x 1280 surface that
// draws a scene exactly as the desktop program does and hands back the picture. Reuse one object
// across captures; the free function makes a fresh one each call.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/screenshot.hpp"
#include "engine/interaction.hpp"
#include "engine/scene.hpp"
#include "platform/texture.hpp"

namespace pm::platform::desktop {

class SceneRenderer;

class OffscreenRenderer {
  public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // The scene as drawn, with the given toasts shown over it (oldest on top), as RGBA; `state`
    // gives the held control, the edited field with its caret, the focus and an open list.
    [[nodiscard]] Texture render(const engine::Scene& scene,
                                 const std::vector<std::string>& toasts = {},
                                 const engine::InteractionState& state = {});

  private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<SceneRenderer> renderer_;
};

[[nodiscard]] Texture renderSceneOffscreen(const engine::Scene& scene,
                                           const std::vector<std::string>& toasts = {});

}  // namespace pm::platform::desktop
