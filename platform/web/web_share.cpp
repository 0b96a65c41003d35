/*
 * Hands files to the page for sharing and brings a file chosen there back to the caller of pick().
 * pick() keeps the callback and registers this object in `picking`; the page answers through
 * pm_on_picked, and picked() posts the callback with the path to the UI queue.
 */
#include "platform/web/web_share.hpp"

#include <emscripten/emscripten.h>

#include <system_error>

namespace pm::platform::web {
namespace {

WebShare* picking = nullptr;  // the one share service of the page, while a pick may answer

EM_JS(void, pm_share, (const char* path, const char* subject, const char* text, const char* link), {
    Module.pm.files.share(UTF8ToString(path), UTF8ToString(subject), UTF8ToString(text),
                          UTF8ToString(link));
});

EM_JS(void, pm_pick, (const char* accept, double maxBytes, const char* folder), {
    Module.pm.files.pick(UTF8ToString(accept), maxBytes, UTF8ToString(folder));
});

}  // namespace

WebShare::~WebShare() {
    if (picking == this) picking = nullptr;
}

void WebShare::share(const ShareRequest& request) {
    std::error_code ec;
    // With an error_code a failed check does not throw; it counts as a missing file.
    if (!std::filesystem::is_regular_file(request.file, ec)) {
        log_.log("share: " + request.file.string() + " is not there");
        say_(core::translatable("Nothing to share: the picture was not written"), {});
        return;
    }
    log_.log("share " + request.file.string());
    pm_share(request.file.c_str(), request.subject.c_str(), request.text.c_str(),
             request.link.c_str());
}

void WebShare::pick(const std::string& accept, std::uintmax_t maxBytes,
                    const std::filesystem::path& folder, Picked picked) {
    // The callback and `picking` are set before the page is asked, so that an answer finds both.
    picked_ = std::move(picked);
    picking = this;
    log_.log("pick a file (" + accept + ") into " + folder.string());
    pm_pick(accept.c_str(), static_cast<double>(maxBytes), folder.c_str());
}

// The posted call holds its own copies of callback and path, as it runs after this returns and a
// newer pick() may have replaced picked_ by then.
void WebShare::picked(const std::filesystem::path& path) {
    log_.log("picked " + path.string());
    if (!picked_) return;
    // On the UI thread's next turn, as every answer from outside the frame.
    uiQueue_.post([done = picked_, path] { done(path); });
}

}  // namespace pm::platform::web

extern "C" {
// The page copied the chosen file to `path`.
EMSCRIPTEN_KEEPALIVE void pm_on_picked(const char* path) {
    if (pm::platform::web::picking) pm::platform::web::picking->picked(path);
}
}
