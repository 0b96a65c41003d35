/*
 * Tries the candidate paths in order and gives the window the first picture that reads and
 * decodes. A path that is no regular file is passed over silently, while a failed read, decode or
 * surface leaves its reason in `why`; the caller therefore gets the last such reason, or "no icon
 * file" when no candidate got that far.
 */
#include "platform/desktop/window_icon.hpp"

#include "core/file_io.hpp"
#include "platform/common/png_codec.hpp"

namespace pm::platform::desktop {

namespace {
// An icon is a few kilobytes; a huge file there is not one.
constexpr std::size_t kLargestIcon = 4 << 20;
}  // namespace

std::string setWindowIcon(SDL_Window* window,
                          const std::vector<std::filesystem::path>& candidates) {
    std::string why = "no icon file";
    for (const auto& path : candidates) {
        try {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) continue;
            const std::string bytes = core::readAllText(path, kLargestIcon);
            Texture icon = decodePng(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            // The surface borrows icon.rgba instead of copying it, so `icon` must stay alive until
            // SDL_FreeSurface.
            SDL_Surface* surface =
                SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                   icon.width * 4, SDL_PIXELFORMAT_RGBA32);
            if (!surface) {
                why = SDL_GetError();
                continue;
            }
            SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
            SDL_FreeSurface(surface);
            return {};
        } catch (const std::exception& e) {
            why = path.string() + ": " + e.what();
        }
    }
    return why;
}

}  // namespace pm::platform::desktop
