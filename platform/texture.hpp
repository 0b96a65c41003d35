#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace pm::platform {

// An RGBA8 picture in memory, rows top to bottom. `version` moves on every apply(), so a renderer
// knows when to upload it again.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    std::uint64_t version = 0;

    Texture() = default;
    Texture(int w, int h)
        : width(w),
          height(h),
          rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}
    void apply() { ++version; }
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pm::platform
