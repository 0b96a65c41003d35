/*
 * Reports no cameras: devices() gives an empty list and open() throws for every name, each after
 * saying the notice.
 */
#include "platform/desktop/unsupported_services.hpp"

#include <stdexcept>

namespace pm::platform::desktop {

std::vector<CameraDevice> UnsupportedCamera::devices() {
    notice_.say();
    return {};
}

std::unique_ptr<CameraStream> UnsupportedCamera::open(const std::string& name) {
    notice_.say();
    throw std::runtime_error("no camera named '" + name + "' on this desktop");
}

}  // namespace pm::platform::desktop
