/*
 * Runs a state machine over a controller that it only reads. Parameter writes land in slots_,
 * which follow the controller's parameter order so that conditions can index them, and clear
 * settled_ so that the next Advance scans again. Advance moves the state's clock, then hands the
 * first transition that holds to TakeTransition, which consumes its triggers and calls Enter. Play
 * goes to Enter directly. Enter runs the hooks and events and queues a change requested from
 * inside them.
 */
#include "engine/anim/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {

// Hooks that keep re-entering states from inside hooks would never finish; past this many chained
// entries in one call the rest is dropped with a log line.
constexpr int kMaxChainedEntries = 16;

// currentStateName returns a reference, so the "no state" answer needs an object that outlives the
// call.
const std::string kNoState;

AnimatorStateInfo InfoOf(const AnimatorController::State& s) { return {s.name, s.hash, s.length, s.loop}; }

std::string Label(int hash, std::string_view name) {
  return name.empty() ? "#" + std::to_string(hash) : "'" + std::string(name) + "'";
}

}  // namespace

Animator::Animator(AnimatorControllerPtr controller) { SetController(std::move(controller)); }

void Animator::SetController(AnimatorControllerPtr controller) {
  controller_ = std::move(controller);
  // Lets a name that was missing from the old controller be logged again for the new one.
  warned_.clear();
  Rebind();
}

// Drops the current state without running its exit hooks, and forgets a queued Play. The entry
// count carries on.
void Animator::Rebind() {
  ResetSlots();
  current_ = -1;
  stateTime_ = 0.0f;
  pendingPlay_ = -1;
}

void Animator::ResetSlots() {
  settled_ = false;
  slots_.clear();
  if (!controller_) return;
  slots_.reserve(controller_->parameters().size());
  // The order must stay that of the controller's parameters, because compiled conditions hold
  // indexes into this list. A trigger starts unset whatever its defaultBool says.
  for (const auto& p : controller_->parameters())
    slots_.push_back({p.hash, p.type, p.defaultFloat, p.defaultInt,
                      p.type == AnimatorParameterType::Trigger ? false : p.defaultBool, 0});
}

// ---- parameters ----

int Animator::FindSlot(int hash) const {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
    if (slots_[i].hash == hash) return i;
  return -1;
}

void Animator::WarnOnce(int hash, std::string_view name, std::string_view what) const {
  if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
  warned_.push_back(hash);
  log::Warning("Animator on '" + gameObject().name() + "': " + std::string(what) + " " + Label(hash, name) +
               "; the call is ignored");
}

Animator::Slot* Animator::Writable(int hash, AnimatorParameterType type, std::string_view name) {
  // Cleared before the lookup, so even a refused write costs one more scan; a write that left it
  // set could go unnoticed by Advance.
  settled_ = false;
  const int i = FindSlot(hash);
  if (i < 0) {
    if (controller_) {
      WarnOnce(hash, name, "no parameter");
      return nullptr;
    }
    // Without a controller the first write creates the slot and fixes its type; a later write of
    // another type is refused. The pointer holds only until the next push_back, so callers use it
    // at once.
    slots_.push_back({hash, type});
    return &slots_.back();
  }
  if (slots_[i].type != type) {
    WarnOnce(hash, name, std::string("not a ") + AnimatorParameterTypeName(type) + " parameter:");
    return nullptr;
  }
  return &slots_[i];
}

const Animator::Slot* Animator::Readable(int hash, AnimatorParameterType type, std::string_view name) const {
  const int i = FindSlot(hash);
  if (i < 0) {
    if (controller_) WarnOnce(hash, name, "no parameter");
    return nullptr;
  }
  if (slots_[i].type != type) {
    WarnOnce(hash, name, std::string("not a ") + AnimatorParameterTypeName(type) + " parameter:");
    return nullptr;
  }
  return &slots_[i];
}

void Animator::SetTrigger(int hash, std::string_view name) {
  if (Slot* s = Writable(hash, AnimatorParameterType::Trigger, name)) {
    s->b = true;
    // Counts calls, including those on a trigger already set. Consuming or resetting the trigger
    // leaves the count alone; ResetSlots starts it again from 0.
    ++s->fired;
  }
}

void Animator::ResetTrigger(int hash, std::string_view name) {
  if (Slot* s = Writable(hash, AnimatorParameterType::Trigger, name)) s->b = false;
}

void Animator::SetFloat(int hash, float value, std::string_view name) {
  if (Slot* s = Writable(hash, AnimatorParameterType::Float, name)) s->f = value;
}

void Animator::SetInteger(int hash, int value, std::string_view name) {
  if (Slot* s = Writable(hash, AnimatorParameterType::Int, name)) s->i = value;
}

void Animator::SetBool(int hash, bool value, std::string_view name) {
  if (Slot* s = Writable(hash, AnimatorParameterType::Bool, name)) s->b = value;
}

float Animator::GetFloat(int hash, std::string_view name) const {
  const Slot* s = Readable(hash, AnimatorParameterType::Float, name);
  return s ? s->f : 0.0f;
}

int Animator::GetInteger(int hash, std::string_view name) const {
  const Slot* s = Readable(hash, AnimatorParameterType::Int, name);
  return s ? s->i : 0;
}

bool Animator::GetBool(int hash, std::string_view name) const {
  const Slot* s = Readable(hash, AnimatorParameterType::Bool, name);
  return s && s->b;
}

bool Animator::IsTriggerSet(int hash) const {
  const int i = FindSlot(hash);
  return i >= 0 && slots_[i].type == AnimatorParameterType::Trigger && slots_[i].b;
}

int Animator::TriggerCount(int hash) const {
  const int i = FindSlot(hash);
  return i >= 0 && slots_[i].type == AnimatorParameterType::Trigger ? slots_[i].fired : 0;
}

// ---- states ----

const std::string& Animator::currentStateName() const {
  return controller_ && current_ >= 0 ? controller_->states()[current_].name : kNoState;
}

int Animator::currentStateHash() const {
  return controller_ && current_ >= 0 ? controller_->states()[current_].hash : 0;
}

float Animator::normalizedTime() const {
  if (!controller_ || current_ < 0) return 0.0f;
  const auto& s = controller_->states()[current_];
  // A state without length is complete at once, so an exit time of up to 1 passes immediately, and
  // the division below is avoided.
  if (s.length <= 0.0f) return 1.0f;
  const float n = stateTime_ / s.length;
  return s.loop ? n : std::min(n, 1.0f);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int hash = StringToHash(stateName);
  if (!controller_) {
    if (!warnedNoController_) {
      warnedNoController_ = true;
      log::Warning("Animator on '" + gameObject().name() + "': Play(" + Label(hash, stateName) +
                   ") without a controller is ignored");
    }
    return;
  }
  const int state = controller_->FindState(hash);
  if (state < 0) {
    WarnOnce(hash, stateName, "no state");
    return;
  }
  // A negative or non-finite start becomes 0. Before the first Update this also takes the place of
  // the default state, since current_ is then no longer -1.
  Enter(state, std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f);
}

void Animator::Update() { Advance(Time::deltaTime()); }

void Animator::Advance(float dt) {
  if (!controller_ || controller_->states().empty()) return;
  if (current_ < 0) {
    const AnimatorControllerPtr keep = controller_;  // a hook may swap the controller
    Enter(keep->defaultState(), 0.0f);
    // The entry hooks may have swapped the controller or called Rebind, which leaves no state to
    // advance. Otherwise the new state is advanced by dt in this same call.
    if (controller_ != keep || current_ < 0) return;
  }
  // No copy of the pointer here (two atomic counts per animator per frame): nothing below runs a
  // hook before the transition taken, and Enter keeps the controller alive through its hooks.
  const AnimatorController& controller = *controller_;
  const auto& state = controller.states()[current_];
  // A negative speed runs the clock backwards but stops at 0. With dt 0.1, speed 2 and a state
  // speed of 0.5 the clock gains 0.1.
  stateTime_ = std::max(0.0f, stateTime_ + dt * speed * state.speed);
  if (!state.loop && stateTime_ > state.length) stateTime_ = state.length;

  // The clock has moved by now; only the scan is skipped, as time alone cannot make any of this
  // state's transitions hold.
  if (settled_) return;
  for (int index : state.transitions) {
    const auto& t = controller.transitions()[index];
    // Without this an any-state transition on a bool that stays true would enter its own target
    // again on every pass.
    if (t.from == -1 && t.to == current_ && !t.canTransitionToSelf) continue;
    if (t.exitTime && normalizedTime() < *t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    TakeTransition(t);
    // The hooks may have replaced the controller, so neither t nor state may be used after the
    // call.
    return;
  }
  settled_ = !state.waitsForTime;
}

// All conditions must hold; an empty list holds, which leaves a transition with only an exit time
// to its clock test. The slot field is picked by mode, relying on Create having matched modes to
// types.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  for (const auto& c : t.conditions) {
    const Slot& s = slots_[c.parameter];
    const bool isInt = s.type == AnimatorParameterType::Int;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = s.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !s.b;
        break;
      case AnimatorConditionMode::Equals:
        // Equality rounds the threshold to the nearest integer, while Greater and Less use it as
        // it is: with 2.6 an int of 3 passes both Equals and Greater.
        holds = s.i == static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::NotEqual:
        holds = s.i != static_cast<int>(std::lround(c.threshold));
        break;
      case AnimatorConditionMode::Greater:
        holds = isInt ? s.i > c.threshold : s.f > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = isInt ? s.i < c.threshold : s.f < c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::TakeTransition(const AnimatorController::Transition& t) {
  // Only the triggers this transition tests are consumed; others stay set for later. It happens
  // before Enter so that a trigger set again by a hook is not wiped.
  for (const auto& c : t.conditions)
    if (slots_[c.parameter].type == AnimatorParameterType::Trigger) slots_[c.parameter].b = false;
  Enter(t.to, 0.0f);
}

void Animator::Enter(int state, float normalizedTime) {
  settled_ = false;
  // There is one pending request, so of several made during the same change the last wins.
  if (entering_ > 0) {  // from inside a hook: after the current change
    pendingPlay_ = state;
    pendingTime_ = normalizedTime;
    return;
  }
  // Keeps the states and hooks alive if a hook replaces the controller while they are running.
  const AnimatorControllerPtr keep = controller_;
  // Each turn makes one state change, and a request queued by its hooks becomes the next turn. A
  // Play from an exit hook therefore does not cancel the change under way: that state is entered
  // first, then left.
  for (int chained = 0; state >= 0; ++chained) {
    if (chained == kMaxChainedEntries) {
      log::Warning("Animator on '" + gameObject().name() +
                   "': state hooks keep switching states; stopped in '" + currentStateName() + "'");
      pendingPlay_ = -1;
      break;
    }
    ++entering_;
    if (current_ >= 0) {
      const auto& old = keep->states()[current_];
      for (const auto& hook : old.hooks) hook->OnStateExit(*this, InfoOf(old));
      onStateExited.Raise(old.name);
    }
    // The index belongs to the old controller, so it must not be entered once an exit hook has
    // swapped it.
    if (controller_ == keep) {
      const auto& next = keep->states()[state];
      current_ = state;
      // A start of 0.5 in a state 2 seconds long sets the clock to 1 second. Only a non-looping
      // state is capped at its length.
      stateTime_ = normalizedTime * next.length;
      if (!next.loop && stateTime_ > next.length) stateTime_ = next.length;
      ++entries_;
      for (const auto& hook : next.hooks) hook->OnStateEnter(*this, InfoOf(next));
      onStateEntered.Raise(next.name);
    }
    --entering_;
    if (controller_ != keep) break;  // replaced from a hook: the new controller starts afresh
    state = pendingPlay_;
    normalizedTime = pendingTime_;
    pendingPlay_ = -1;
  }
}

}  // namespace engine
