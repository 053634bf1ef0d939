#pragma once
// Timed routines as C++20 coroutines. Started with Component::startRoutine, a routine runs at
// once up to its first wait; the scene's scheduler resumes it on the main loop. Routines belong
// to a component and end with it or its object.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>  // the browser build's library has them here still
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

enum class WaitKind { None, Scaled, Realtime, NextFrame };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;              // clock value to reach
        std::uint64_t firstFrame = 0;  // a wait never ends in the frame it began

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The scheduler runs the first segment once the routine is registered.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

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

    Handle release() { return std::exchange(handle_, {}); }
    bool done() const { return !handle_ || handle_.done(); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitable made by Component::wait / waitRealtime / nextFrame.
struct WaitFor {
    WaitKind kind;
    double until;
    std::uint64_t frame;  // the first frame that may end it
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().until = until;
        h.promise().firstFrame = frame;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
