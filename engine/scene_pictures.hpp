#pragma once
// A scene drawn into a picture in memory: the painter's list, with the given toasts over it,
// through a picture rasterizer (reference pixels). The runner's screenshots and colour checks and
// the drawing tests use it. Reuse one: making the rasterizer loads fonts.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/interaction.hpp"
#include "engine/painter.hpp"
#include "engine/picture_rasterizer.hpp"
#include "engine/scene.hpp"

namespace pm::engine {

class ScenePictures {
  public:
    explicit ScenePictures(std::unique_ptr<PictureRasterizer> rasterizer = makePictureRasterizer());

    // Nothing from a rasterizer that draws nothing.
    [[nodiscard]] std::optional<platform::Texture> render(
        const Scene& scene, const std::vector<std::string>& toasts = {},
        const InteractionState& state = {});
    // The list render() draws.
    [[nodiscard]] DrawList paint(const Scene& scene, const std::vector<std::string>& toasts = {},
                                 const InteractionState& state = {});
    [[nodiscard]] const FontMetrics& metrics() const { return rasterizer_->metrics(); }

  private:
    std::unique_ptr<PictureRasterizer> rasterizer_;
    Painter painter_;
};

}  // namespace pm::engine
