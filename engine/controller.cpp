/*
 * Forwards a controller's requests to its engine, passing the controller along where the engine
 * must know whose step or routine it is. The engine pointer starts out null, so these calls must
 * wait until it has been set, after construction.
 */
#include "engine/controller.hpp"

#include "engine/engine.hpp"

namespace pm::engine {

void Controller::schedule(std::string_view step, double delay) {
    engine_->schedule(*this, step, delay, 0, false);
}

void Controller::scheduleRepeating(std::string_view step, double delay, double period) {
    engine_->schedule(*this, step, delay, period, true);
}

void Controller::cancel(std::string_view step) {
    engine_->cancel(*this, step);
}

void Controller::startRoutine(Routine routine) {
    engine_->startRoutine(*this, std::move(routine));
}

const platform::Services& Controller::services() const {
    return engine_->services();
}

Scene& Controller::scene() const {
    return engine_->scene();
}

double Controller::now() const {
    return engine_->now();
}

}  // namespace pm::engine
