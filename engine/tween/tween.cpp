/*
 * A Tween is a handle, and its state lives in the TweenSystem of the current engine. Methods look
 * that state up afresh on each call. When none is found, setters change nothing but still return
 * the handle, so chains keep working. Delay, relative mode and start value are accepted only in
 * the Waiting phase.
 */
#include "engine/tween/tween.hpp"

#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

namespace {

TweenSystem* System() {
  Engine* engine = Engine::Current();
  return engine ? engine->FindSystem<TweenSystem>() : nullptr;
}

// Content gives delays; a bad one is logged and read as none.
float CheckedDelay(float seconds) {
  // The finite test also turns away NaN and infinity.
  if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
  log::Warning("Tween: delay " + std::to_string(seconds) + " is not valid; starting without a delay");
  return 0.0f;
}

}  // namespace

TweenState* Tween::State() const {
  if (system_ == 0) return nullptr;
  TweenSystem* system = System();
  return system ? system->Find(*this) : nullptr;
}

bool Tween::IsActive() const {
  const TweenState* s = State();
  // A state can still be found after its target is lost; such a tween counts as inactive, though
  // setters can still reach it.
  return s && !s->TargetLost();
}

float Tween::Elapsed() const {
  const TweenState* s = State();
  return s ? static_cast<float>(s->elapsed) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenState* s = State()) s->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenState* s = State();
  // Once the tween has left Waiting, the value is neither checked nor logged.
  if (s && s->phase == TweenState::Phase::Waiting) s->delayLeft = CheckedDelay(seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  TweenState* s = State();
  if (!s) return *this;
  if (loops == 0 || loops < -1) {
    log::Warning("Tween: " + std::to_string(loops) + " loops is not valid; playing once");
    loops = 1;
  } else if (loops == -1 && !(s->duration > 0.0f)) {
    // Written as a negated comparison so that a NaN duration is caught as well.
    log::Warning("Tween: a tween of no length cannot loop forever; playing once");
    loops = 1;
  }
  s->loops = loops;
  s->loopType = type;
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (TweenState* s = State()) s->snapping = snap;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  TweenState* s = State();
  if (s && s->phase == TweenState::Phase::Waiting) s->relative = relative;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (TweenState* s = State()) s->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::SetLink(GameObject& object) {
  if (TweenState* s = State()) {
    s->link = Ref<GameObject>(&object);
    // Tells a tween that never had a link from one whose linked object is gone, since the weak
    // reference is null in both cases.
    s->hasLink = true;
  }
  return *this;
}

Tween& Tween::From(const Vec3& value) {
  TweenState* s = State();
  if (s && s->phase == TweenState::Phase::Waiting) {
    s->from = value;
    // A separate flag, because zero is a valid start value.
    s->fromSet = true;
  }
  return *this;
}

// A single number travels in x, with y and z at zero.
Tween& Tween::From(float value) { return From(Vec3(value, 0.0f, 0.0f)); }

Tween& Tween::OnComplete(std::function<void()> fn) {
  // Replaces an earlier callback rather than adding to it.
  if (TweenState* s = State()) s->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenState* s = State()) s->onUpdate = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  // A found state also proves that System() is not null for the next line.
  if (!State()) return;
  System()->Kill(*this, complete);
}

}  // namespace engine
