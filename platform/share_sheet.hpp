#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace pm::platform {

struct ShareRequest {
    std::filesystem::path file;
    std::string subject;
    std::string text;
    std::string link;
};

// A form either has a system sheet of its own (a phone's, Web Share) or none (a desktop). With
// none, the app draws the sheet as a view of its scene: it installs that view here, the form hands
// it every request, and the view's buttons come back to the form for what only the platform can do
// (open a file in the default application, the clipboard). The form never depends on the app: it
// knows the view only as this callback.
class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Opens the sheet; returns at once. The app may lose focus while it is open.
    virtual void share(const ShareRequest& request) = 0;

    using View = std::function<void(const ShareRequest&)>;
    // The app's own sheet; null removes it. A form with a system sheet never calls it.
    void setView(View view) { view_ = std::move(view); }

    // What the app's sheet asks of the form. Opening returns at once and says a failure to the
    // user itself; copying says whether the clipboard took the text.
    virtual void open(const std::filesystem::path& fileOrFolder) { (void)fileOrFolder; }
    [[nodiscard]] virtual bool copy(const std::string& text) {
        (void)text;
        return false;
    }

  protected:
    // Hands the request to the app's view, if one is installed; false when none is.
    bool present(const ShareRequest& request) const {
        if (!view_) return false;
        view_(request);
        return true;
    }

  private:
    View view_;
};

}  // namespace pm::platform
