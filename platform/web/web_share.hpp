#pragma once
// Sharing in a browser: the Web Share API with the file where the browser can share files, else a
// download of the file with the text and link put on the clipboard. The outcome is said in a toast
// (a refused or failed share included); a share the user cancels says nothing.
//
// The browser's files are out of the user's reach, so a file comes in through the browser's file
// chooser: the page copies the chosen file into the module's file system and hands its path back.

#include <functional>
#include <string>

#include "platform/debug_log.hpp"
#include "platform/web/page_text.hpp"
#include "platform/share_sheet.hpp"
#include "platform/ui_queue.hpp"

namespace pm::platform::web {

class WebShare final : public ShareSheet {
  public:
    WebShare(DebugLog& log, UiQueue& uiQueue, Say say)
        : log_(log), uiQueue_(uiQueue), say_(std::move(say)) {}
    ~WebShare() override;
    void share(const ShareRequest& request) override;

    [[nodiscard]] bool canPick() const override { return true; }
    void pick(const std::string& accept, std::uintmax_t maxBytes,
              const std::filesystem::path& folder, Picked picked) override;
    // From the page: the chosen file is at `path`.
    void picked(const std::filesystem::path& path);

  private:
    DebugLog& log_;
    UiQueue& uiQueue_;
    Say say_;
    Picked picked_;  // the pick under way; a newer pick replaces it
};

}  // namespace pm::platform::web
