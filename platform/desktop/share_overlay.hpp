#pragma once
// The desktop's share sheet. Linux has no system-wide one, so the sheet is drawn over the app: the
// picture, the subject, the text and the link, and four actions: open the picture or its folder
// in the desktop's default application, copy the whole message (with the file's path) to the
// clipboard, close. While the sheet is open it takes every press and the app is out of focus, as
// it is behind a phone's share sheet.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/debug_log.hpp"
#include "platform/desktop/opener.hpp"
#include "engine/placement.hpp"
#include "platform/images.hpp"
#include "platform/share_sheet.hpp"

namespace pm::platform::desktop {

using engine::Box;

class ShareOverlay final : public ShareSheet {
  public:
    enum class Action { OpenPicture, OpenFolder, CopyText, Close };
    static constexpr std::array<Action, 4> kActions{Action::OpenPicture, Action::OpenFolder,
                                                    Action::CopyText, Action::Close};
    [[nodiscard]] static const char* captionOf(Action a);

    // Where the parts of the sheet lie on the 720 x 1280 screen.
    struct Layout {
        Box panel;
        Box picture;  // the picture, fitted into its area with its own aspect
        Box text;     // subject, text, link and path, top to bottom
        std::array<Box, 4> buttons;  // in the order of kActions
    };
    // For a picture of that size (0 x 0: none).
    [[nodiscard]] static Layout layout(int pictureWidth, int pictureHeight);

    // `say` shows a short message to the user (a toast); `copy` puts text on the clipboard and
    // says whether it could.
    ShareOverlay(const Images& images, DebugLog& log, Opener& opener,
                 std::function<void(const std::string&)> say,
                 std::function<bool(const std::string&)> copy);

    // Opens the sheet (a sheet already open shows the new request instead).
    void share(const ShareRequest& request) override;
    [[nodiscard]] bool isOpen() const { return open_; }
    [[nodiscard]] const ShareRequest& request() const { return request_; }
    // The picture as read when the sheet opened; null when the file could not be read.
    [[nodiscard]] const TexturePtr& picture() const { return picture_; }
    [[nodiscard]] Layout currentLayout() const;

    // Pointer input in screen pixels: an action runs on release over the button it was pressed
    // on. A press outside the panel closes the sheet, as a tap beside a phone's sheet does.
    void pointerDown(float x, float y);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);
    [[nodiscard]] std::optional<Action> held() const { return hover_ ? held_ : std::nullopt; }

    void act(Action a);
    void close();

    // What "Copy text" puts on the clipboard.
    [[nodiscard]] static std::string clipboardText(const ShareRequest& r);

  private:
    [[nodiscard]] std::optional<Action> buttonAt(float x, float y) const;

    const Images& images_;
    DebugLog& log_;
    Opener& opener_;
    std::function<void(const std::string&)> say_;
    std::function<bool(const std::string&)> copy_;
    bool open_ = false;
    ShareRequest request_;
    TexturePtr picture_;
    std::optional<Action> held_;
    bool hover_ = false;
    bool pressOutside_ = false;
};

}  // namespace pm::platform::desktop
