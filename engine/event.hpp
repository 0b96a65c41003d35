#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pm::engine {

// A widget's event. The scene wires controller handlers to it by name; code can add listeners
// and fire it. Listeners run in the order they were added. An exception in a listener is not
// caught here: it ends the firing and reaches whoever fired it (in the end, the dispatch
// boundary), just as a failing step ends the handler that ran it.
template <class... Args>
class Event {
  public:
    struct Listener {
        std::string description;  // "Main.onDoPushupsButton", "show Home", "code"
        std::function<void(Args...)> fn;
    };

    void addListener(std::function<void(Args...)> fn, std::string description = "code") {
        listeners_.push_back({std::move(description), std::move(fn)});
    }

    void invoke(Args... args) const {
        // A listener may add listeners or clone the widget; run the list as it was.
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) l.fn(args...);
    }

    [[nodiscard]] const std::vector<Listener>& listeners() const { return listeners_; }
    [[nodiscard]] bool empty() const { return listeners_.empty(); }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace pm::engine
