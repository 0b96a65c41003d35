#pragma once
// Step-wise routines as C++20 coroutines. A routine runs at once up to its first wait, then the
// frame loop resumes it: `co_await WaitForEndOfFrame{}` after the frame is drawn,
// `co_await WaitForSeconds{s}` once s seconds have passed, `co_await WaitUntil{cond}` on the first
// frame at which cond() holds (checked once per frame).

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace pm::engine {

struct WaitForEndOfFrame {};
struct WaitForSeconds {
    double seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};

enum class WaitKind { None, EndOfFrame, Seconds, Until };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;   // for Seconds: the length, turned into a due time on suspension
        double resumeAt = 0;  // set by the engine
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForEndOfFrame) noexcept {
            wait = WaitKind::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) noexcept {
            wait = WaitKind::Seconds;
            seconds = w.seconds;
            resumeAt = -1;
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) noexcept {
            wait = WaitKind::Until;
            condition = std::move(w.condition);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }
    [[nodiscard]] promise_type& promise() const { return handle_.promise(); }
    // Runs to the next wait; rethrows what the routine threw (it is then done).
    void resume() {
        promise().wait = WaitKind::None;
        handle_.resume();
        if (auto e = std::exchange(promise().error, nullptr)) std::rethrow_exception(e);
    }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace pm::engine
