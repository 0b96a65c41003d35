#pragma once
#include <memory>
#include <string>

#include "platform/texture.hpp"

namespace pm::engine {

// A picture shown by an image widget: a region of a texture with its pivot and scale. A picture
// made from a whole texture covers all of it, pivot in the middle, 100 pixels per unit.
struct Picture {
    platform::TexturePtr texture;
    int x = 0, y = 0, width = 0, height = 0;  // region of the texture, top-left origin
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;
    std::string name;  // asset name, for dumps and tests

    [[nodiscard]] static std::shared_ptr<Picture> fromTexture(platform::TexturePtr tex,
                                                              std::string name = {}) {
        auto p = std::make_shared<Picture>();
        p->width = tex ? tex->width : 0;
        p->height = tex ? tex->height : 0;
        p->texture = std::move(tex);
        p->name = std::move(name);
        return p;
    }
};

using PicturePtr = std::shared_ptr<Picture>;

}  // namespace pm::engine
