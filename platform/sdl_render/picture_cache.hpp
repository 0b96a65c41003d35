#pragma once
// Textures of the app's pictures on the GPU side, uploaded on first use and again whenever the
// picture's texture moves on to a new version (a camera frame, a photo read from a file).

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/sdl_render/sdl_handles.hpp"
#include "platform/texture.hpp"

namespace pm::platform::sdl_render {

class PictureCache {
  public:
    explicit PictureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    // nullptr for an empty texture.
    SDL_Texture* textureOf(const TexturePtr& texture);
    // Drops the uploads of textures nobody holds any more.
    void collect();

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        SdlTexturePtr uploaded;
    };
    SDL_Renderer* renderer_;
    std::map<const Texture*, Entry> entries_;
};

}  // namespace pm::platform::sdl_render
