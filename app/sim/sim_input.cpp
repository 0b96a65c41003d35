// The runner's finger: taps and drags through the engine's pointer path, as a person makes them.
#include "app/sim/sim_world.hpp"

namespace pm::app::sim {

void SimWorld::tap(const std::string& name) {
    engine::Widget& w = target(name);
    engine::Interaction& input = engine().interaction();
    const engine::Interaction::TapCheck check = input.checkTap(w);
    if (!check.problem.empty()) throw Failure("cannot tap " + name + ": " + check.problem);
    input.pointerDown(check.x, check.y);
    input.pointerUp(check.x, check.y);
}

void SimWorld::drag(const std::string& name, float dy) {
    engine::Widget& w = target(name);
    if (!w.shownInHierarchy()) throw Failure("cannot drag " + name + ": it is hidden");
    const engine::Box box = engine::placementOf(w).box;
    engine::Interaction& input = engine().interaction();
    const float x = box.centreX();
    const float y = box.centreY();
    input.pointerDown(x, y);
    // In finger-sized steps, as a front end reports a moving touch.
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i)
        input.pointerMove(x, y + dy * static_cast<float>(i) / static_cast<float>(kSteps));
    input.pointerUp(x, y + dy);
}

}  // namespace pm::app::sim
