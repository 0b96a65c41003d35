/*
 * Passes the page's reports on saving to the log and the user. The exported functions reach the
 * live object through `active`, and failing_ remembers between calls whether a failure has been
 * announced.
 */
#include "platform/web/web_storage.hpp"

#include <emscripten/emscripten.h>

#include "platform/web/js_text.hpp"

namespace pm::platform::web {
namespace {

WebStorage* active = nullptr;

EM_JS(char*, pm_storage_load_problem, (), {
    const why = Module.pm.storage.loadError;
    return why ? Module.pm.text(why) : 0;
});

}  // namespace

WebStorage::WebStorage(DebugLog& log, Say say) : log_(log), say_(std::move(say)) {
    active = this;
}

WebStorage::~WebStorage() {
    if (active == this) active = nullptr;
}

// Static, so it can be asked before a WebStorage exists.
std::string WebStorage::loadProblem() {
    return takeJsText(pm_storage_load_problem());
}

void WebStorage::syncFailed(const std::string& why) {
    log_.log("storage: the browser did not keep the data: " + why);
    // Three failures and then a success give three failure lines in the log, but one message about
    // the failure and one about the recovery.
    if (failing_) return;
    failing_ = true;
    say_(core::translatable("Not saved in this browser ({reason}). What you enter now may be lost "
                            "when the page closes."),
         {{"reason", why}});
}

void WebStorage::syncRecovered() {
    if (!failing_) return;
    failing_ = false;
    log_.log("storage: the browser keeps the data again");
    say_(core::translatable("Saved in this browser again."), {});
}

}  // namespace pm::platform::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void pm_storage_failed(char* why) {
    // The page's string is taken over first, even when there is no object to tell.
    const std::string text = pm::platform::web::takeJsText(why);
    if (pm::platform::web::active) pm::platform::web::active->syncFailed(text);
}
EMSCRIPTEN_KEEPALIVE void pm_storage_recovered() {
    if (pm::platform::web::active) pm::platform::web::active->syncRecovered();
}
}
