#pragma once
// The app's one way of telling the user something: an Android toast of the long duration, made
// through the Java bridge. It needs no controller instance, so any controller can call it.

#include <string>

#include "platform/java_bridge.hpp"

namespace pm::app {

void ShowToast(platform::JavaBridge& bridge, const std::string& text);

}  // namespace pm::app
