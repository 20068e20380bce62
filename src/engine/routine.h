// Frame-stepped routines: C++20 coroutines that run on the frame thread.
//
//   Routine fade() { ...; co_await next_frame(); ... co_await end_of_frame(); ... }
//   start_routine(fade());   // the first step runs inside this call
//
// A routine belongs to the component that started it and is dropped, never resumed again,
// once that component is destroyed.
#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace vesk {

enum class RoutineWait { None, NextFrame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // The routine starts suspended; start_routine resumes it at once, so the first step
    // still runs inside the starting call.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() { reset(); }

  bool done() const { return !h_ || h_.done(); }
  RoutineWait wait() const { return h_ ? h_.promise().wait : RoutineWait::None; }
  // Runs one step: until the next wait or the end.
  void step() {
    if (done()) return;
    h_.promise().wait = RoutineWait::None;
    h_.resume();
  }
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }

 private:
  Handle h_;
};

struct WaitAwaiter {
  RoutineWait kind;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = kind; }
  void await_resume() const noexcept {}
};

// Stop here and go on in the next frame's routine phase.
inline WaitAwaiter next_frame() { return {RoutineWait::NextFrame}; }
// Stop here and go on after this frame's drawing and overlay pass.
inline WaitAwaiter end_of_frame() { return {RoutineWait::EndOfFrame}; }

}  // namespace vesk
