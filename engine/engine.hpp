#pragma once
// The frame loop and the dispatch boundary.
//
// One frame: input -> due scheduler calls -> routines waiting on seconds or conditions ->
// every-frame calls -> draw -> routines waiting for the end of the frame -> present.
//
// Every call into app code (handlers, steps, routines, lifecycle calls, posted service events)
// goes through dispatch(): an exception ends that call, becomes one debug-log line, and the loop
// carries on. What the call did before it failed stays.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/controller.hpp"
#include "engine/interaction.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/scheduler.hpp"
#include "platform/services.hpp"

namespace pm::engine {

struct FrameHooks {
    std::function<void()> input;    // poll and deliver input events (through dispatch)
    std::function<void()> draw;     // draw the scene into the screen
    std::function<void()> present;  // show the drawn screen
};

class Engine {
  public:
    Engine(platform::Services services, std::unique_ptr<Scene> scene,
           std::vector<std::unique_ptr<Controller>> controllers);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Starts and enables the controllers whose widgets are shown, in scene order.
    void launch();
    // One whole frame at the clock's current time.
    void frame(const FrameHooks& hooks = {});
    // Only the scheduler pass (the loop wakes for a due call between frames).
    void runDueCalls();
    [[nodiscard]] double nextDueTime() const { return scheduler_.nextDue(); }

    // Whether a frame is wanted now: app code ran, input came or a posted event waits since the
    // scene was last drawn, a routine waits on frames or its seconds are up, or a controller
    // animates. When none holds, a loop may sleep until input or nextWakeTime().
    [[nodiscard]] bool wantsFrame() const;
    // The sooner of the next scheduled call and the next routine waiting for seconds.
    [[nodiscard]] double nextWakeTime() const;

    void setFocus(bool hasFocus);
    [[nodiscard]] bool hasFocus() const { return focus_; }

    // Runs fn; an exception becomes one debug-log line naming `what`. Returns false on failure.
    bool dispatch(std::string_view what, const std::function<void()>& fn);
    // The same, naming the call `what` + `whatMore` only when it fails: the every-frame calls
    // build no text.
    bool dispatch(std::string_view what, std::string_view whatMore,
                  const std::function<void()>& fn);

    // Pointer, wheel and keys as a person gives them: hit-testing, press and release, scrolling,
    // focus and editing. Front ends and the runner's taps go through this.
    [[nodiscard]] Interaction& interaction() { return *interaction_; }
    [[nodiscard]] const Interaction& interaction() const { return *interaction_; }

    // Acting on a widget directly, whatever covers it. Each selects the widget, then acts on it
    // through dispatch: the interaction calls these once it has found what the user reached, and
    // the runner's press/type/select name a widget outright.
    void press(Widget& w);                               // button click, toggle flip
    void typeInto(TextField& f, std::string_view text);  // typing, then the end of editing
    void selectOption(Dropdown& d, int index);
    void setSliderValue(Slider& s, float value);

    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] const platform::Services& services() const { return services_; }
    [[nodiscard]] Scheduler& scheduler() { return scheduler_; }
    [[nodiscard]] Controller* controller(std::string_view name) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Controller>>& controllers() const {
        return controllers_;
    }
    [[nodiscard]] std::size_t runningRoutines() const { return routines_.size(); }

    // Used by Controller.
    void schedule(Controller& c, std::string_view step, double delay, double period, bool repeat);
    void cancel(Controller& c, std::string_view step);
    void startRoutine(Controller& c, Routine routine);
    [[nodiscard]] double now() const { return services_.clock->monotonic(); }

  private:
    struct RunningRoutine {
        Controller* owner;
        Routine routine;
    };
    void onShownChanged(Widget& w);
    void refreshLifecycle(Controller& c);
    // Resumes routines whose wait is of `kind` and satisfied; drops finished ones.
    void resumeRoutines(bool endOfFrame);
    void resumeOne(RunningRoutine& r);
    void drainUiQueue();

    platform::Services services_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::unique_ptr<Interaction> interaction_;
    bool launched_ = false;
    bool focus_ = true;
    // While set, dispatched calls do not mark the scene: the every-frame calls and routine
    // conditions run whether or not anything changes.
    bool quiet_ = false;
};

}  // namespace pm::engine
