#pragma once
// The bridge in a browser: the emulated classes, a toast drawn by the engine over the app as on
// the desktop, the media-scanner broadcast a log line (the picture itself is downloaded when it
// reaches the gallery, see js/files.js).

#include <string>

#include "engine/toast_queue.hpp"
#include "platform/clock.hpp"
#include "platform/common/emulated_java_bridge.hpp"
#include "platform/debug_log.hpp"

namespace pm::platform::web {

class WebJavaBridge final : public EmulatedJavaBridge {
  public:
    WebJavaBridge(engine::ToastQueue& toasts, DebugLog& log, const Clock& clock)
        : toasts_(toasts), log_(log), clock_(clock) {}

  protected:
    void showToast(const std::string& text, std::int32_t duration) override;
    void broadcast(const std::string& action, const std::string& data) override;

  private:
    engine::ToastQueue& toasts_;
    DebugLog& log_;
    const Clock& clock_;
};

}  // namespace pm::platform::web
