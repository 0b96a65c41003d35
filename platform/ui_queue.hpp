#pragma once
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace pm::platform {

// Work handed to the UI thread. Services whose answers arrive on other threads (or later, in the
// headless forms) post here; the frame loop runs the posted calls at the input stage, each through
// the engine's failure boundary.
class UiQueue {
  public:
    void post(std::function<void()> fn) {
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex_);
            pending_.push_back(std::move(fn));
            wake = wake_;
        }
        if (wake) wake();
    }
    [[nodiscard]] bool empty() {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }
    // Called after every post, on the posting thread: a loop asleep until input wakes through it.
    void setWake(std::function<void()> wake) {
        std::lock_guard lock(mutex_);
        wake_ = std::move(wake);
    }
    // Takes every call posted so far; calls posted while they run wait for the next drain.
    std::vector<std::function<void()>> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(pending_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::function<void()> wake_;
};

}  // namespace pm::platform
