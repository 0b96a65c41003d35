#pragma once
#include <cstdint>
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

    // A form whose files the user cannot reach from outside the app (a browser's) lets the user
    // pick a file of the device instead. `accept` lists the types as a file chooser takes them
    // (".zip,application/zip"); a file over `maxBytes` is refused and said by the form. A copy
    // of the chosen file arrives in `folder` and `picked` gets its path on the UI thread; a
    // cancelled pick calls nothing. Forms whose folders the user sees have no picker.
    using Picked = std::function<void(const std::filesystem::path&)>;
    [[nodiscard]] virtual bool canPick() const { return false; }
    virtual void pick(const std::string& accept, std::uintmax_t maxBytes,
                      const std::filesystem::path& folder, Picked picked) {
        (void)accept;
        (void)maxBytes;
        (void)folder;
        (void)picked;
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
