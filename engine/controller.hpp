#pragma once
#include <string>
#include <string_view>

#include "engine/description.hpp"
#include "engine/routine.hpp"
#include "platform/services.hpp"

namespace pm::engine {

class Engine;
class SceneLoaderAccess;
class Scene;

// A controller sits on a widget (its view): it starts the first time that widget is shown in the
// hierarchy (at launch if it is shown then), is enabled each time it is shown, gets the
// every-frame call while shown, and hears focus changes while shown. Everything it exposes to the
// scene and the Scheduler is listed by describe().
class Controller {
  public:
    virtual ~Controller() = default;

    virtual void describe(Description& d) = 0;
    virtual void start() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void update() {}
    // True while the controller changes what is shown from update() (a live camera picture):
    // the loop then draws every frame instead of waiting for input or a due call.
    [[nodiscard]] virtual bool animating() const { return false; }
    virtual void onApplicationFocus(bool /*hasFocus*/) {}

    // The class name the scene gives it ("Main").
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] Widget& widget() const { return *widget_; }
    [[nodiscard]] const Description& description() const { return description_; }
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] bool enabled() const { return enabled_; }

  protected:
    // Scheduler calls on this controller, by step name (a name its describe() lists).
    void schedule(std::string_view step, double delay);
    void scheduleRepeating(std::string_view step, double delay, double period);
    void cancel(std::string_view step);
    // Runs the routine up to its first wait now, then from the frame loop.
    void startRoutine(Routine routine);

    [[nodiscard]] const platform::Services& services() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] double now() const;  // monotonic seconds

  private:
    friend class Engine;
    friend class SceneLoaderAccess;
    Engine* engine_ = nullptr;
    Widget* widget_ = nullptr;
    std::string name_;
    Description description_;
    bool started_ = false;
    bool enabled_ = false;
};

}  // namespace pm::engine
