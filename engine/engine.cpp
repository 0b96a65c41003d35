/*
 * Runs controllers, their timed steps, routines and posted events, and keeps a failure in one from
 * stopping the others. Both launch() and changes of visibility lead to refreshLifecycle(), which
 * enables nothing until launched_ is set. Unfinished routines stay in routines_ between the two
 * stages of a frame that can resume them. quiet_ links frame(), resumeRoutines() and dispatch():
 * it decides whether a call marks the scene changed, and wantsFrame() reads that mark to tell a
 * loop whether it may sleep.
 */
#include "engine/engine.hpp"

#include <exception>
#include <stdexcept>

#include "engine/widget_kinds.hpp"

namespace pm::engine {

Engine::Engine(platform::Services services, std::unique_ptr<Scene> scene,
               std::vector<std::unique_ptr<Controller>> controllers)
    : services_(std::move(services)),
      scene_(std::move(scene)),
      controllers_(std::move(controllers)) {
    // Later code uses the log, clock and event queue without null checks, so an incomplete set has
    // to stop construction here.
    if (!services_.complete()) throw std::invalid_argument("Engine: a platform service is missing");
    // Must come before the callback below is set: refreshLifecycle() dereferences widget_, and a
    // controller without a view of its own follows the root's visibility.
    for (auto& c : controllers_) {
        c->engine_ = this;
        if (!c->widget_) c->widget_ = &scene_->root();
    }
    scene_->onShownChanged = [this](Widget& w, bool) { onShownChanged(w); };
    interaction_ = std::make_unique<Interaction>(*this);
    scheduler_.onWarning = [this](const std::string& line) { services_.log->log(line); };
}

Engine::~Engine() {
    // Routines may refer to controllers and widgets: end them first.
    routines_.clear();
    // Members are destroyed in reverse order, so controllers_ goes before scene_. A callback left
    // in place could walk destroyed controllers while the scene is torn down.
    if (scene_) scene_->onShownChanged = nullptr;
}

bool Engine::dispatch(std::string_view what, const std::function<void()>& fn) {
    return dispatch(what, {}, fn);
}

bool Engine::dispatch(std::string_view what, std::string_view whatMore,
                      const std::function<void()>& fn) {
    // Marked before the call, so work done ahead of an exception still counts as a change. A
    // dispatch nested inside a quiet call leaves no mark here either.
    if (!quiet_) scene_->markChanged();
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        services_.log->log(std::string(what).append(whatMore) + ": " + e.what());
    } catch (...) {
        services_.log->log(std::string(what).append(whatMore) + ": unknown error");
    }
    return false;
}

void Engine::launch() {
    if (launched_) return;
    // Set before the loop because refreshLifecycle() treats every controller as inactive until
    // then.
    launched_ = true;
    for (auto& c : controllers_) refreshLifecycle(*c);
}

// Flags change before the calls they announce, because those calls can show or hide widgets and
// re-enter here. If start() hides its own view, the inner pass clears enabled_ and runs
// onDisable(), and the outer pass then skips onEnable(). A start() that throws is not retried, as
// started_ is already set.
void Engine::refreshLifecycle(Controller& c) {
    const bool active = launched_ && c.widget_->shownInHierarchy();
    if (active && !c.enabled_) {
        c.enabled_ = true;
        if (!c.started_) {
            c.started_ = true;
            dispatch(c.name_ + ".start", [&c] { c.start(); });
        }
        // start() may have hidden the controller's own view again.
        if (c.enabled_) dispatch(c.name_ + ".onEnable", [&c] { c.onEnable(); });
    } else if (!active && c.enabled_) {
        c.enabled_ = false;
        dispatch(c.name_ + ".onDisable", [&c] { c.onDisable(); });
    }
}

// Hiding one widget can hide controllers' views beneath it, so the widget passed in is not enough
// to go by. Controllers whose state already matches are left alone.
void Engine::onShownChanged(Widget&) {
    // Few controllers: checking them all keeps this simple and order-stable.
    for (auto& c : controllers_) refreshLifecycle(*c);
}

void Engine::drainUiQueue() {
    // Each event gets its own dispatch, so one that throws does not take the rest with it.
    for (auto& fn : services_.uiQueue->take()) dispatch("event", fn);
}

void Engine::runDueCalls() {
    scheduler_.runDue(now(), [this](Controller& c, const std::string& name, double) {
        // The step is looked up by name when it falls due. A missing one is only logged here,
        // whereas schedule() throws for it.
        const Description::Step* step = c.description_.findStep(name);
        if (!step) {
            services_.log->log(c.name_ + " has no step '" + name + "'");
            return;
        }
        dispatch(c.name_ + "." + name, step->fn);
    });
}

void Engine::frame(const FrameHooks& hooks) {
    // What the last frame's calls hid or destroyed can no longer be held, edited or open.
    interaction_->revalidate();
    if (hooks.input) hooks.input();
    drainUiQueue();
    runDueCalls();
    resumeRoutines(false);
    // If update() marked the scene each frame, wantsFrame() would see a change every time and the
    // loop could not sleep. dispatch() catches what update() throws, so the reset below is
    // reached.
    quiet_ = true;
    for (auto& c : controllers_)
        if (c->enabled_) dispatch(c->name_, ".update", [&c] { c->update(); });
    quiet_ = false;
    if (hooks.draw) hooks.draw();
    // These routines run after the draw hook, so what they change on screen waits for the next
    // draw.
    resumeRoutines(true);
    if (hooks.present) hooks.present();
}

void Engine::setFocus(bool hasFocus) {
    // Stored first so that hasFocus() already agrees inside the callbacks. Disabled controllers
    // are not told, and enabling one later does not replay the change.
    focus_ = hasFocus;
    for (auto& c : controllers_)
        if (c->enabled_)
            dispatch(c->name_ + ".onApplicationFocus",
                     [&c, hasFocus] { c->onApplicationFocus(hasFocus); });
}

void Engine::schedule(Controller& c, std::string_view step, double delay, double period,
                      bool repeat) {
    // Throws to the caller at once, so a misspelled step fails where it is scheduled instead of
    // when it falls due.
    if (!c.description_.findStep(step))
        throw std::invalid_argument(c.name_ + " has no step '" + std::string(step) + "'");
    if (repeat)
        scheduler_.scheduleRepeating(c, step, now(), delay, period);
    else
        scheduler_.schedule(c, step, now(), delay);
}

void Engine::cancel(Controller& c, std::string_view step) {
    scheduler_.cancel(c, step);
}

void Engine::resumeOne(RunningRoutine& r) {
    dispatch(r.owner->name_ + " routine", [&r] { r.routine.resume(); });
    if (!r.routine.done()) {
        auto& p = r.routine.promise();
        // A negative resumeAt means no deadline yet. A routine that asks for 2 seconds at time 10
        // gets 12, and later passes leave that alone.
        if (p.wait == WaitKind::Seconds && p.resumeAt < 0) p.resumeAt = now() + p.seconds;
    }
}

void Engine::startRoutine(Controller& c, Routine routine) {
    auto r = std::make_unique<RunningRoutine>(RunningRoutine{&c, std::move(routine)});
    // Runs up to the first wait before returning; a routine that never waits is not stored at all.
    resumeOne(*r);
    if (!r->routine.done()) routines_.push_back(std::move(r));
}

void Engine::resumeRoutines(bool endOfFrame) {
    // Routines started while these run wait for the next stage.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // Points at the heap object, not the vector slot, so it stays valid if a resumed routine
        // starts another and the vector grows.
        RunningRoutine* r = routines_[i].get();
        if (r->routine.done()) continue;
        auto& p = r->routine.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::Seconds:
                // Resumes on the first frame at or after the deadline: for 12.0, a frame at 11.99
                // waits and one at 12.01 resumes.
                ready = !endOfFrame && now() >= p.resumeAt;
                break;
            case WaitKind::Until:
                if (!endOfFrame) {
                    bool holds = false;
                    quiet_ = true;
                    // Keeps a failed check apart from a condition that is merely false. An empty
                    // condition counts as false, so its routine goes on waiting.
                    const bool checked = dispatch(r->owner->name_ + " routine condition",
                                                  [&] { holds = p.condition && p.condition(); });
                    quiet_ = false;
                    if (!checked) {
                        // A condition that throws ends its routine.
                        routines_[i]->routine = Routine{};
                        // p belonged to the routine just replaced, so nothing further in this turn
                        // may use it.
                        continue;
                    }
                    ready = holds;
                }
                break;
            case WaitKind::None:
                ready = !endOfFrame;
                break;
        }
        if (ready) resumeOne(*r);
    }
    // Erasing waits until the loop ends, so indices stay steady during it.
    std::erase_if(routines_, [](const auto& r) { return r->routine.done(); });
}

bool Engine::wantsFrame() const {
    if (scene_->changed() || !services_.uiQueue->empty()) return true;
    for (const auto& r : routines_) {
        if (r->routine.done()) continue;
        const auto& p = r->routine.promise();
        // Conditions and end-of-frame waits advance only inside a frame, so they always ask for
        // one; a wait on seconds asks only once its deadline has come.
        if (p.wait != WaitKind::Seconds || p.resumeAt <= now()) return true;
    }
    for (const auto& c : controllers_)
        if (c->enabled_ && c->animating()) return true;
    return false;
}

double Engine::nextWakeTime() const {
    double wake = scheduler_.nextDue();
    for (const auto& r : routines_) {
        if (r->routine.done()) continue;
        const auto& p = r->routine.promise();
        // With a scheduled call due at 20 and a routine due at 12, the result is 12. Other waits
        // have no time to offer and are covered by wantsFrame().
        if (p.wait == WaitKind::Seconds && p.resumeAt < wake) wake = p.resumeAt;
    }
    return wake;
}

Controller* Engine::controller(std::string_view name) const {
    for (const auto& c : controllers_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Engine::press(Widget& w) {
    scene_->setSelected(&w);
    // The path is read before the action, so the log names the widget as it was when pressed.
    // Kinds other than Button and Toggle are only selected.
    const std::string what = "press " + w.path();
    visitWidget(w, Overloaded{
                       [&](Button& b) { dispatch(what, [&b] { b.onClick.invoke(); }); },
                       [&](Toggle& t) { dispatch(what, [&t] { t.setIsOn(!t.isOn()); }); },
                       [](Widget&) {},
                   });
}

void Engine::typeInto(TextField& f, std::string_view text) {
    scene_->setSelected(&f);
    // Two dispatches, so the edit still ends when typing throws.
    dispatch("type " + f.path(), [&f, text] { f.type(text); });
    dispatch("end edit " + f.path(), [&f] { f.endEdit(); });
}

void Engine::selectOption(Dropdown& d, int index) {
    scene_->setSelected(&d);
    dispatch("select " + d.path(), [&d, index] { d.setValue(index); });
}

void Engine::setSliderValue(Slider& s, float value) {
    scene_->setSelected(&s);
    dispatch("slide " + s.path(), [&s, value] { s.setValue(value); });
}

}  // namespace pm::engine
