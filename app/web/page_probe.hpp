#pragma once
// What the page's tests may ask of the running app (Module.pm.probe in the page): where a tap on
// a widget lands, its text and whether it shows. Read-only: the tests act through the same pointer
// events a finger makes.

namespace pm::engine {
class Engine;
}

namespace pm::app::web {

void setProbedEngine(engine::Engine* engine);

}  // namespace pm::app::web
