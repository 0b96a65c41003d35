#include "platform/desktop/desktop_share_sheet.hpp"

#include <SDL.h>

namespace pm::platform::desktop {

void DesktopShareSheet::share(const ShareRequest& request) {
    log_.log("share sheet: " + request.file.string());
    // A scene without the sheet's view still runs; the request is then only logged.
    if (!present(request)) log_.log("share sheet: the app shows no sheet");
}

void DesktopShareSheet::open(const std::filesystem::path& fileOrFolder) {
    // A failure to start or an opener that fails is said through the opener's onFailure.
    opener_.open(fileOrFolder);
}

bool DesktopShareSheet::copy(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    log_.log(std::string("share sheet: the clipboard refused the text: ") + SDL_GetError());
    return false;
}

}  // namespace pm::platform::desktop
