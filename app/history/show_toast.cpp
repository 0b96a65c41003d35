#include "app/history/show_toast.hpp"

#include <variant>

namespace pm::app {

void ShowToast(platform::JavaBridge& bridge, const std::string& text) {
    const platform::JavaObject toastClass = bridge.findClass("android.widget.Toast");
    const platform::JavaValue duration = bridge.getStatic(toastClass, "LENGTH_LONG");
    const platform::JavaValue toast =
        bridge.callStatic(toastClass, "makeText", {bridge.currentActivity(), text, duration});
    // A bridge that gives back no object has failed; std::get says so by throwing.
    bridge.call(std::get<platform::JavaObject>(toast), "show", {});
}

}  // namespace pm::app
