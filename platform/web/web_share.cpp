#include "platform/web/web_share.hpp"

#include <emscripten/emscripten.h>

#include <system_error>

namespace pm::platform::web {
namespace {

EM_JS(void, pm_share, (const char* path, const char* subject, const char* text, const char* link), {
    Module.pm.files.share(UTF8ToString(path), UTF8ToString(subject), UTF8ToString(text),
                          UTF8ToString(link));
});

}  // namespace

void WebShare::share(const ShareRequest& request) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(request.file, ec)) {
        log_.log("share: " + request.file.string() + " is not there");
        say_("Nothing to share: the picture was not written");
        return;
    }
    log_.log("share " + request.file.string());
    pm_share(request.file.c_str(), request.subject.c_str(), request.text.c_str(),
             request.link.c_str());
}

}  // namespace pm::platform::web
