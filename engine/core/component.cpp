/*
 * Forwards a component's calls to its owner object and to the running engine, so both must exist.
 * Routines are registered under the component, which lets StopAllRoutines end them together, those
 * from Invoke included.
 */
#include "engine/core/component.hpp"

#include "engine/core/engine.hpp"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Set before the engine is told, since OnEnabledChanged reads the flag to choose between Enable
  // and Disable.
  enabled_ = enabled;
  owner_->transform().MarkChanged();
  Engine::Get().OnEnabledChanged(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
  if (!owner_->activeInHierarchy() || destroying_) {
    log::Warning("routine not started: '" + owner_->name() + "' is inactive");
    return 0;
  }
  return Engine::Get().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) { Engine::Get().routines().Stop(id); }
void Component::StopAllRoutines() { Engine::Get().routines().StopAll(this); }

namespace {
// Takes fn by value so that the coroutine owns it during the wait.
Routine CallLater(std::function<void()> fn, float delay) {
  co_await WaitSeconds{delay};
  fn();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> fn, float delay) {
  return StartRoutine(CallLater(std::move(fn), delay));
}

}  // namespace engine
