#pragma once
// Sharing in a browser: the Web Share API with the file where the browser can share files, else a
// download of the file with the text and link put on the clipboard. The outcome is said in a toast
// (a refused or failed share included); a share the user cancels says nothing.

#include <functional>
#include <string>

#include "platform/debug_log.hpp"
#include "platform/share_sheet.hpp"

namespace pm::platform::web {

class WebShare final : public ShareSheet {
  public:
    using Say = std::function<void(const std::string&)>;
    WebShare(DebugLog& log, Say say) : log_(log), say_(std::move(say)) {}
    void share(const ShareRequest& request) override;

  private:
    DebugLog& log_;
    Say say_;
};

}  // namespace pm::platform::web
