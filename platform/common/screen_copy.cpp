/*
 * Walks the rectangle pixel by pixel, turning y-up rows into stored rows on both sides and testing
 * each position against both pictures before its four bytes are copied.
 */
#include "platform/common/screen_copy.hpp"

#include <cmath>
#include <cstring>

namespace pm::platform {

void copyScreenRect(const Texture& screen, const ScreenRect& rect, Texture& into, int destX,
                    int destY) {
    // Floor, not a plain cast, so that negative positions round the same way as positive ones:
    // -0.5 becomes -1, where a cast gives 0. A width or height below 1 copies nothing.
    const int rx = static_cast<int>(std::floor(rect.x));
    const int ry = static_cast<int>(std::floor(rect.y));
    const int rw = static_cast<int>(std::floor(rect.width));
    const int rh = static_cast<int>(std::floor(rect.height));
    for (int k = 0; k < rh; ++k) {
        // Row k of the rectangle, counted up from its bottom, in both pictures' own rows.
        const int sy = screen.height - 1 - (ry + k);
        // With a height of 100 and destY 0, k = 0 lands in row 99 and k = 99 in row 0.
        const int dy = into.height - 1 - (destY + k);
        if (sy < 0 || sy >= screen.height || dy < 0 || dy >= into.height) continue;
        for (int col = 0; col < rw; ++col) {
            const int sx = rx + col;
            const int dx = destX + col;
            if (sx < 0 || sx >= screen.width || dx < 0 || dx >= into.width) continue;
            const auto s = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(screen.width) +
                            static_cast<std::size_t>(sx)) *
                           4;
            const auto d = (static_cast<std::size_t>(dy) * static_cast<std::size_t>(into.width) +
                            static_cast<std::size_t>(dx)) *
                           4;
            std::memcpy(&into.rgba[d], &screen.rgba[s], 4);
        }
    }
}

}  // namespace pm::platform
