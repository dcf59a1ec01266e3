/*
 * Plays tweens kept in a table of reusable slots. Add fills a slot, and AfterUpdate walks the
 * table once a frame: Advance runs down the delay, lets Begin fix the start and end values, then
 * has Apply write the eased value until Finish applies the last one. Every ending goes through
 * Release, which changes the slot's generation so that old handles no longer match. Clear then
 * empties the slot for reuse, but waits for the end of the pass if one is running.
 */
#include "engine/tween/tween_system.hpp"

#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {

// A pass over 30 frames of 1/60 s must reach 0.5 s even with float frame times.
constexpr double kEndSlack = 1e-6;

// Logs and swallows what a callback throws. An exception leaving the pass would skip the remaining
// tweens and leave inPass_ set, so released slots would not be cleared at once outside a pass.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    log::Error(std::string("tween ") + what + " failed: " + e.what());
  } catch (...) {
    log::Error(std::string("tween ") + what + " failed");
  }
}

Vec3 Snapped(const Vec3& v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

// Height of the arc, 0..1, at progress s of a run of hops.
float Hop(float s, int jumps) {
  // With 2 jumps, s = 0.25 gives phase 0.5 and height 1, the top of the first hop; s = 0.5 gives
  // phase 1, so f and the height are 0. Whole phases land on the line, and so does the end.
  const float phase = s * static_cast<float>(jumps);
  const float f = phase - std::floor(phase);
  return 4.0f * f * (1.0f - f);
}

// The first serial is 1, which leaves 0 for the empty handle. A new system gets a new number, so
// handles of an earlier one do not match it.
std::uint32_t NextSerial() {
  static std::uint32_t serial = 0;
  return ++serial;
}

}  // namespace

TweenSystem::TweenSystem() : serial_(NextSerial()) {}

// A reference that was never set and one whose object is gone both give null; the has flags tell
// them apart.
bool TweenState::TargetLost() const { return (hasTarget && !target) || (hasLink && !link); }

Tween TweenSystem::Add(TweenState state) {
  std::uint32_t slot;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  // The slot's own generation replaces the default in the incoming state; otherwise handles to
  // earlier tweens in this slot could match again.
  state.generation = slots_[slot].generation;
  state.phase = TweenState::Phase::Waiting;
  // New slots at the end lie past the count the pass took, but a reused slot may still be ahead of
  // the loop. The flag makes the pass skip it.
  state.bornInPass = inPass_;
  if (inPass_) bornInPass_.push_back(slot);
  slots_[slot] = std::move(state);
  return Tween(serial_, slot, slots_[slot].generation);
}

TweenState* TweenSystem::Find(const Tween& handle) {
  if (handle.system_ != serial_ || handle.slot_ >= slots_.size()) return nullptr;
  TweenState& t = slots_[handle.slot_];
  if (t.generation != handle.generation_ || t.phase == TweenState::Phase::Free) return nullptr;
  return &t;
}

void TweenSystem::AfterUpdate(float dt) {
  Engine* engine = Engine::Current();
  const float realDt = engine ? engine->time().unscaledDeltaTime : dt;
  inPass_ = true;
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TweenState& t = slots_[i];
    if (t.phase == TweenState::Phase::Free || t.bornInPass) continue;
    Advance(static_cast<std::uint32_t>(i), t.ignoreTimeScale ? realDt : dt);
  }
  inPass_ = false;
  for (std::uint32_t slot : bornInPass_) slots_[slot].bornInPass = false;
  bornInPass_.clear();
  // Slots return to free_ only here, so a slot released in the pass cannot hold another tween
  // before the pass ends. Advance relies on this when it checks the phase after running callbacks.
  for (std::uint32_t slot : releasedInPass_) Clear(slot);
  releasedInPass_.clear();
}

void TweenSystem::Advance(std::uint32_t slot, float dt) {
  TweenState& t = slots_[slot];
  if (t.TargetLost()) return Release(slot);
  if (t.phase == TweenState::Phase::Waiting) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0.0f) return;
    // With 0.010 s of delay left and a frame of 0.016 s, delayLeft becomes -0.006 and the tween
    // plays 0.006 s. Without a delay the whole first frame is played.
    dt = -t.delayLeft;  // what is left of this frame after the delay
    t.delayLeft = 0.0f;
    Begin(t);
    if (t.TargetLost()) return Release(slot);  // the getter may have destroyed it
  }
  t.elapsed += dt;
  const double total =
      t.loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(t.duration) * t.loops;
  // A finite tween of duration 0 has a total of 0 and finishes here, before the divisions below.
  if (t.elapsed >= total - kEndSlack) return Finish(slot);

  // With duration 0.5 and elapsed 0.8, cycle is 1 and linear is 0.6. Under Yoyo an odd cycle runs
  // backwards, so Apply uses 0.4.
  const double cycle = std::floor(t.elapsed / t.duration);
  const float linear = static_cast<float>((t.elapsed - cycle * t.duration) / t.duration);
  const bool backwards = t.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
  // A switched-off transform is left as it is while hidden (its time still runs): writing it would
  // only mark everything above it changed, every frame. The pass after it shows again writes it.
  if (t.kind == TweenKind::Float || t.target->gameObject().activeInHierarchy()) Apply(t, linear, backwards);
  // The setter may have killed this tween during Apply, so the phase is checked again.
  if (t.onUpdate && slots_[slot].phase != TweenState::Phase::Free) Guarded("update callback", t.onUpdate);
}

void TweenSystem::Begin(TweenState& t) {
  t.phase = TweenState::Phase::Running;
  t.elapsed = 0.0;
  Transform* target = t.target.Get();
  Vec3 current{0.0f};
  Quat currentRotation = Identity();
  switch (t.kind) {
    case TweenKind::Position:
    case TweenKind::Jump:
      current = t.local ? target->localPosition() : target->position();
      break;
    case TweenKind::Scale:
      current = target->localScale();
      break;
    case TweenKind::Rotation:
      currentRotation = t.local ? target->localRotation() : target->rotation();
      break;
    case TweenKind::Float:
      // The getter is not called when From gave a value. If it throws, the start value stays 0.
      if (!t.fromSet && t.getter) Guarded("getter", [&] { current.x = t.getter(); });
      break;
  }
  if (t.kind == TweenKind::Rotation) {
    const Vec3 fromEuler = t.fromSet ? t.from : ToEuler(currentRotation);
    t.fromRotation = t.fromSet ? Euler(t.from) : currentRotation;
    // Relative angles are added as Euler degrees, then only the two orientations are kept. A
    // relative turn of 270 degrees about one axis therefore plays as 90 the other way.
    t.toRotation = Euler(t.relative ? fromEuler + t.to : t.to);
    return;
  }
  if (!t.fromSet) t.from = current;
  // Runs after from is settled and makes the end absolute: from 2 with offset 3 ends at 5. Apply
  // then needs no relative case.
  if (t.relative) t.to = t.from + t.to;
}

void TweenSystem::Apply(TweenState& t, float linear, bool backwards) {
  // Mirrored before easing, so a backward cycle retraces the forward curve in reverse.
  const float s = backwards ? 1.0f - linear : linear;
  const float p = Evaluate(t.ease, s);
  // The ends are the exact authored values, whatever the ease's rounding.
  const auto value = [&](const Vec3& a, const Vec3& b) {
    return s >= 1.0f ? b : s <= 0.0f ? a : LerpUnclamped(a, b, p);
  };
  Transform* target = t.target.Get();
  switch (t.kind) {
    case TweenKind::Position:
    case TweenKind::Jump: {
      Vec3 v = value(t.from, t.to);
      // The arc follows s, not the eased p, so hops take equal time even when the travel is eased.
      if (t.kind == TweenKind::Jump) v.y += t.jumpHeight * Hop(s, t.jumps);
      if (t.snapping) v = Snapped(v);
      if (t.local)
        target->SetLocalPosition(v);
      else
        target->SetPosition(v);
      break;
    }
    case TweenKind::Scale: {
      const Vec3 v = value(t.from, t.to);
      target->SetLocalScale(t.snapping ? Snapped(v) : v);
      break;
    }
    case TweenKind::Rotation: {
      // slerp turns the shortest way; with an overshooting ease it carries on past the end.
      const Quat q = s >= 1.0f   ? t.toRotation
                     : s <= 0.0f ? t.fromRotation
                                 : glm::normalize(glm::slerp(t.fromRotation, t.toRotation, p));
      if (t.local)
        target->SetLocalRotation(q);
      else
        target->SetRotation(q);
      break;
    }
    case TweenKind::Float: {
      float v = value(t.from, t.to).x;
      if (t.snapping) v = std::round(v);
      if (t.setter) Guarded("setter", [&] { t.setter(v); });
      break;
    }
  }
}

void TweenSystem::Finish(std::uint32_t slot) {
  TweenState& t = slots_[slot];
  // Completed during its delay, the tween has no start value yet, and a relative end could not be
  // worked out without one.
  if (t.phase == TweenState::Phase::Waiting && !t.TargetLost()) Begin(t);
  const bool lost = t.TargetLost();
  if (!lost) {
    const int last = t.loops < 0 ? 0 : t.loops - 1;
    // Two Yoyo cycles give last = 1, a backward cycle that ends on the start value; three give
    // last = 2 and end on the end value. An endless tween ends as a forward cycle.
    Apply(t, 1.0f, t.loopType == LoopType::Yoyo && last % 2 == 1);
  }
  // Taken out first, because outside a pass Release clears the state at once. The callback runs
  // after the release, so it already sees this tween as ended.
  std::function<void()> done = std::move(t.onComplete);
  t.onComplete = nullptr;
  // The setter may have destroyed the target: a lost tween never calls back.
  const bool call = !lost && !t.TargetLost() && t.phase != TweenState::Phase::Free;
  // The setter may have killed the tween already; a second release would list its slot twice.
  if (t.phase != TweenState::Phase::Free) Release(slot);
  if (call && done) Guarded("completion callback", done);
}

void TweenSystem::Release(std::uint32_t slot) {
  TweenState& t = slots_[slot];
  t.phase = TweenState::Phase::Free;
  // Done at once even when the clearing waits, so handles are dead from this moment.
  ++t.generation;
  if (inPass_)
    releasedInPass_.push_back(slot);
  else
    Clear(slot);
}

void TweenSystem::Clear(std::uint32_t slot) {
  TweenState& t = slots_[slot];
  // The generation must survive the reset, or it would fall back to 1 and old handles could match.
  const std::uint32_t generation = t.generation;
  t = TweenState{};
  t.generation = generation;
  free_.push_back(slot);
}

void TweenSystem::Kill(const Tween& handle, bool complete) {
  if (!Find(handle)) return;
  if (complete)
    Finish(handle.slot_);
  else
    Release(handle.slot_);
}

int TweenSystem::Kill(const GameObject& object, bool complete) {
  int count = 0;
  // Completion callbacks may add tweens; those in new slots past n are not visited. A tween with
  // the object as both target and link counts once.
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const TweenState& t = slots_[i];
    if (t.phase == TweenState::Phase::Free || (t.owner.Get() != &object && t.link.Get() != &object)) continue;
    ++count;
    if (complete)
      Finish(static_cast<std::uint32_t>(i));
    else
      Release(static_cast<std::uint32_t>(i));
  }
  return count;
}

void TweenSystem::KillAll() {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].phase != TweenState::Phase::Free) Release(static_cast<std::uint32_t>(i));
}

// A tween whose target is gone keeps its slot until a pass releases it, so lost ones are left out
// here and in ActiveCount.
bool TweenSystem::IsTweening(const GameObject& object) const {
  for (const TweenState& t : slots_)
    if (t.phase != TweenState::Phase::Free && !t.TargetLost() &&
        (t.owner.Get() == &object || t.link.Get() == &object))
      return true;
  return false;
}

int TweenSystem::ActiveCount() const {
  int count = 0;
  for (const TweenState& t : slots_)
    if (t.phase != TweenState::Phase::Free && !t.TargetLost()) ++count;
  return count;
}

}  // namespace engine
