#pragma once
// The bridge on the desktop: a toast becomes an on-screen toast, the media-scanner broadcast a
// debug-log line.

#include "engine/toast_queue.hpp"
#include "platform/clock.hpp"
#include "platform/common/emulated_java_bridge.hpp"
#include "platform/debug_log.hpp"

namespace pm::platform::desktop {

class DesktopJavaBridge final : public EmulatedJavaBridge {
  public:
    DesktopJavaBridge(engine::ToastQueue& toasts, DebugLog& log, const Clock& clock)
        : toasts_(toasts), log_(log), clock_(clock) {}

  protected:
    void showToast(const std::string& text, std::int32_t duration) override;
    void broadcast(const std::string& action, const std::string& data) override;

  private:
    engine::ToastQueue& toasts_;
    DebugLog& log_;
    const Clock& clock_;
};

}  // namespace pm::platform::desktop
