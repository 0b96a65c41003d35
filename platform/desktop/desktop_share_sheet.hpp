#pragma once
// The desktop's share sheet. Linux has no system-wide one, so the app shows its own sheet (a view
// of its scene) and this form carries out what its buttons ask: open the picture or its folder in
// the desktop's default application, put the message on the clipboard.

#include "platform/debug_log.hpp"
#include "platform/desktop/opener.hpp"
#include "platform/share_sheet.hpp"

namespace pm::platform::desktop {

class DesktopShareSheet final : public ShareSheet {
  public:
    DesktopShareSheet(Opener& opener, DebugLog& log) : opener_(opener), log_(log) {}

    void share(const ShareRequest& request) override;
    void open(const std::filesystem::path& fileOrFolder) override;
    [[nodiscard]] bool copy(const std::string& text) override;

  private:
    Opener& opener_;
    DebugLog& log_;
};

}  // namespace pm::platform::desktop
