/*
 * Runs coroutines from the main loop. Start takes over a routine's frame and runs it to its first
 * wait; each wait calls Park, which records in the shared RoutineState what to wait for and which
 * nested routine to resume. The two resume passes pick the waits that are due, and Resume drives
 * the chain on. Stopping and finishing only set flags, and Collect frees the frames later.
 */
#include "engine/core/routine.hpp"

#include <exception>
#include <string>

#include "engine/core/engine.hpp"

namespace engine {

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  // The routine stays suspended here, so its frame lives until its owner destroys it. With a
  // caller waiting, the caller becomes the next to resume and handoff tells Resume to go on.
  if (p.continuation && p.root && !p.root->failed) {
    p.root->current = p.continuation;
    p.root->handoff = true;
  }
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    log::Error("routine failed");
  }
  // The exception does not reach an awaiting routine: the flag ends the whole chain up to the top.
  if (root) root->failed = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(Handle parent) noexcept {
  RoutineState* root = parent.promise().root;
  handle_.promise().root = root;
  handle_.promise().continuation = parent;
  if (root) root->current = handle_;
  handle_.resume();
  if (!handle_.done() || (root && root->failed)) return true;  // parked on a wait, or failed
  if (root) {
    // The sub-routine's final suspend has set handoff, but the caller goes on directly from here.
    // Left set, it would make Resume wake the caller again and cut short its next wait.
    root->handoff = false;
    root->current = parent;
  }
  return false;
}

namespace detail {
void Park(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> condition) {
  RoutineState* s = h.promise().root;
  if (!s) return;
  const TimeState& t = Engine::Get().time();
  s->current = h;
  s->wait = kind;
  s->condition = std::move(condition);
  // A wait is due only once the counter has passed this mark: one parked in frame 10 is skipped by
  // a pass for frame 10 and can resume in frame 11.
  s->mark = kind == WaitKind::FixedStep ? t.fixedStepCount : t.frameCount;
  if (kind == WaitKind::GameSeconds) s->until = t.time + seconds;
  if (kind == WaitKind::RealSeconds) s->until = t.unscaledTime + seconds;
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
  // Collect returns early while the count is above zero, which would leave frames behind.
  running_ = 0;
  Collect();
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  auto state = std::make_unique<RoutineState>();
  RoutineState& s = *state;
  s.id = ++nextId_;
  s.top = h;
  s.current = h;
  s.owner = owner;
  h.promise().root = &s;
  routines_.push_back(std::move(state));
  Resume(s);
  // A routine that has finished already keeps its entry until Collect, but the caller gets 0, as
  // for an empty routine.
  return s.finished ? 0 : s.id;
}

void RoutineScheduler::Resume(RoutineState& s) {
  s.wait = WaitKind::None;
  ++running_;
  // Goes round again only when a sub-routine has ended, so that its caller continues in the same
  // pass.
  do {
    s.handoff = false;
    s.current.resume();
  } while (s.handoff && !s.failed && !s.top.done());
  --running_;
  if (s.top.done() || s.failed) s.finished = true;
}

// Only marks the entry, so a routine that stops itself still runs on to its next wait or its end.
void RoutineScheduler::Stop(RoutineId id) {
  for (auto& s : routines_)
    if (s->id == id) s->stopped = true;
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& s : routines_)
    if (s->owner == owner) s->stopped = true;
}

void RoutineScheduler::StopEverything() {
  for (auto& s : routines_) s->stopped = true;
}

void RoutineScheduler::ResumeFrameWaits(double gameTime, double realTime, std::int64_t frame) {
  // Routines started during the pass are appended and left for a later one. Indexing stays valid
  // when the vector grows, and the states themselves do not move.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState& s = *routines_[i];
    if (s.finished || s.stopped || frame <= s.mark) continue;
    bool due = false;
    switch (s.wait) {
      // The small margin absorbs rounding, so a time landing just short of the target does not
      // cost another frame.
      case WaitKind::GameSeconds: due = gameTime + 1e-9 >= s.until; break;
      case WaitKind::RealSeconds: due = realTime + 1e-9 >= s.until; break;
      case WaitKind::Frame: due = true; break;
      case WaitKind::Until:
        try {
          due = !s.condition || s.condition();
        } catch (const std::exception& e) {
          log::Error(std::string("routine wait condition failed: ") + e.what());
          s.stopped = true;
        }
        break;
      default: break;
    }
    if (due && !s.stopped) Resume(s);
  }
}

void RoutineScheduler::ResumeFixedWaits(std::int64_t fixedStep) {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineState& s = *routines_[i];
    if (s.finished || s.stopped || s.wait != WaitKind::FixedStep || fixedStep <= s.mark) continue;
    Resume(s);
  }
}

void RoutineScheduler::Collect() {
  // A frame that is still executing must not be destroyed.
  if (running_ > 0) return;
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) {
    if (!s->finished && !s->stopped) return false;
    // Destroying the top frame also destroys the Routine objects it holds, and they free the
    // frames of their sub-routines.
    s->top.destroy();
    return true;
  });
}

std::size_t RoutineScheduler::Count() const {
  std::size_t n = 0;
  for (auto& s : routines_) n += (!s->finished && !s->stopped) ? 1 : 0;
  return n;
}

}  // namespace engine
