/*
 * Puts toasts on the engine's queue and writes broadcasts to the log.
 */
#include "platform/web/web_java_bridge.hpp"

namespace pm::platform::web {

// A duration other than kLengthLong counts as short. The start time is monotonic, like the time
// WebFrontEnd passes to the queue.
void WebJavaBridge::showToast(const std::string& text, std::int32_t duration) {
    toasts_.show(text,
                 duration == kLengthLong ? engine::ToastQueue::kLongSeconds
                                         : engine::ToastQueue::kShortSeconds,
                 clock_.monotonic());
}

void WebJavaBridge::broadcast(const std::string& action, const std::string& data) {
    if (action == kScanAction)
        log_.log("media scan: " + data);
    else
        log_.log("broadcast: " + action + " " + data);
}

}  // namespace pm::platform::web
