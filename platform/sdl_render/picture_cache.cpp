/*
 * Turns the app's pixel buffers into SDL textures on demand, with one entry per picture address
 * and only a weak reference, so the cache does not keep a picture alive. textureOf checks the
 * buffer, then creates the upload anew when the size changes and refills it when the version does;
 * collect later drops the entries whose picture has died.
 */
#include "platform/sdl_render/picture_cache.hpp"

namespace pm::platform::sdl_render {

SDL_Texture* PictureCache::textureOf(const TexturePtr& texture) {
    // Four bytes a pixel: a 2 x 3 picture needs 24, and a shorter buffer would make the upload
    // read past its end.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->rgba.size() < static_cast<std::size_t>(texture->width) *
                                   static_cast<std::size_t>(texture->height) * 4)
        return nullptr;
    auto& e = entries_[texture.get()];
    // A new texture at the address of a dead one must not reuse its upload.
    if (e.source.lock() != texture) e = Entry{texture, 0, 0, 0, nullptr};
    const bool resized = e.width != texture->width || e.height != texture->height;
    if (!e.uploaded || resized) {
        e.uploaded.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STREAMING, texture->width,
                                           texture->height));
        // The entry stays without an upload, so the next call tries again.
        if (!e.uploaded) return nullptr;
        SDL_SetTextureBlendMode(e.uploaded.get(), SDL_BLENDMODE_BLEND);
        e.width = texture->width;
        e.height = texture->height;
        e.version = texture->version + 1;  // forces the upload below
    }
    if (e.version != texture->version) {
        SDL_UpdateTexture(e.uploaded.get(), nullptr, texture->rgba.data(), texture->width * 4);
        e.version = texture->version;
    }
    return e.uploaded.get();
}

void PictureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired())
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace pm::platform::sdl_render
