#include "app/app_controllers.hpp"

#include <memory>

namespace pm::app {

engine::ControllerRegistry appControllers() {
    engine::ControllerRegistry registry;
    // One line per controller class: registry["Name"] = [] { return std::make_unique<Name>(); };
    return registry;
}

}  // namespace pm::app
