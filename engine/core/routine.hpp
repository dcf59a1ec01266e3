// Routines: coroutines owned by the component that started them.
//
//   Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(Blink(light));
//
// A routine runs at once up to its first wait, then resumes on the main loop: after Update for
// waits on game time, real time, frames and conditions; after the physics step for fixed steps.
// It may co_await another Routine, which runs to its end before the caller goes on. Deactivating
// or destroying the owner stops its routines; an exception in a routine is logged and ends it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/coro_compat.hpp"

namespace engine {

class Component;
struct RoutineState;

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  // A finished sub-routine hands control back to its caller through the scheduler rather than by
  // symmetric transfer: that needs tail calls, which older phone browsers' WebAssembly lacks.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    void await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* root = nullptr;
    coro::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a sub-routine of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  // Runs the sub-routine at once; the caller goes on without suspending when it finished.
  bool await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_;
};

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, Frame, FixedStep, Until };

struct RoutineState {
  std::uint64_t id = 0;
  Routine::Handle top;              // owned
  coro::coroutine_handle<> current; // innermost routine to resume
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double until = 0.0;               // target time of a timed wait
  std::int64_t mark = 0;            // frame or fixed step the wait began in
  std::function<bool()> condition;
  bool finished = false;
  bool stopped = false;
  bool failed = false;
  bool handoff = false;             // a sub-routine finished: resume current (its caller) next
};

namespace detail {
// Parks the running routine on a wait; used by the wait awaitables.
void Park(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition = {});
}  // namespace detail

template <WaitKind Kind>
struct TimedWait {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Park(h, Kind, seconds); }
  void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled; frozen while the time scale is 0).
using WaitSeconds = TimedWait<WaitKind::GameSeconds>;
// Waits this many seconds of real time, whatever the time scale.
using WaitRealSeconds = TimedWait<WaitKind::RealSeconds>;

// Waits until the next frame's routine pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Park(h, WaitKind::Frame, 0.0); }
  void await_resume() const noexcept {}
};

// Waits until after the next physics step.
struct NextFixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Park(h, WaitKind::FixedStep, 0.0); }
  void await_resume() const noexcept {}
};

// Waits until the condition holds, tested once a frame (from the next frame on).
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) const { detail::Park(h, WaitKind::Until, 0.0, condition); }
  void await_resume() const noexcept {}
};

using RoutineId = std::uint64_t;

// The engine's routine scheduler.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait. Returns 0 when it finished at once.
  RoutineId Start(Routine routine, Component* owner);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void StopEverything();

  void ResumeFrameWaits(double gameTime, double realTime, std::int64_t frame);
  void ResumeFixedWaits(std::int64_t fixedStep);
  // Frees finished and stopped routines; never call while a routine runs.
  void Collect();
  std::size_t Count() const;

 private:
  void Resume(RoutineState& s);
  std::vector<std::unique_ptr<RoutineState>> routines_;
  std::uint64_t nextId_ = 0;
  int running_ = 0;
};

}  // namespace engine
