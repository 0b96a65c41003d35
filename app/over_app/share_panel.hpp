#pragma once
// The app's own share sheet, for forms with no system sheet (a desktop): the picture, the
// subject, the text, the link and the file's path, and four buttons: open the picture or its
// folder in the default application, copy the whole message to the clipboard, close. The form
// hands every request to this view (ShareSheet::setView) and carries out the buttons' requests.
// The sheet covers the whole app, banner included, and takes every tap it covers; a tap beside its
// panel closes it, as beside a phone's sheet.

#include <string>

#include "engine/controller.hpp"
#include "engine/widgets.hpp"
#include "platform/share_sheet.hpp"

namespace pm::app {

class SharePanel final : public engine::Controller {
  public:
    ~SharePanel() override;
    void describe(engine::Description& d) override;
    void start() override;

    void OpenPicture();
    void OpenFolder();
    void CopyText();
    void CloseShare();

    // What "Copy text" puts on the clipboard: the message, one part a line, then the file's path.
    [[nodiscard]] static std::string clipboardText(const platform::ShareRequest& r);

    engine::Widget* Sheet = nullptr;
    engine::Image* Picture = nullptr;
    engine::Widget* NoPicture = nullptr;  // says the picture cannot be shown
    engine::Label* SubjectText = nullptr;
    engine::Label* MessageText = nullptr;
    engine::Label* LinkText = nullptr;
    engine::Label* PathText = nullptr;

  private:
    void show(const platform::ShareRequest& request);

    platform::ShareSheet* service_ = nullptr;  // the view is installed there until destruction
    platform::ShareRequest request_;
};

}  // namespace pm::app
