/*
 * Paints a scene and its toasts into one draw list and hands that list to the rasterizer to get a
 * texture.
 */
#include "engine/scene_pictures.hpp"

namespace pm::engine {

// The rasterizer must not be null, and its member must stay declared before the painter's: the
// painter is built from the metrics of the rasterizer already moved into place.
ScenePictures::ScenePictures(std::unique_ptr<PictureRasterizer> rasterizer)
    : rasterizer_(std::move(rasterizer)), painter_(rasterizer_->metrics()) {}

DrawList ScenePictures::paint(const Scene& scene, const std::vector<std::string>& toasts,
                              const InteractionState& state) {
    DrawList list = painter_.paint(scene, state);
    std::vector<ToastView> shown;
    for (const auto& t : toasts) shown.push_back({t, 1});
    painter_.addToasts(list, scene, shown);
    painter_.endFrame();
    return list;
}

std::optional<platform::Texture> ScenePictures::render(const Scene& scene,
                                                       const std::vector<std::string>& toasts,
                                                       const InteractionState& state) {
    return rasterizer_->render(paint(scene, toasts, state));
}

}  // namespace pm::engine
