/*
 * Builds a TweenState for each kind of tween and hands it to the running engine's TweenSystem. The
 * transform calls differ in kind, space and end value, and meet in Start, which adds the duration,
 * target and owner. To builds its state without a target object. Nothing is moved or read here:
 * the system does that in its pass, which leaves the caller time to set options on the handle. The
 * stopping and counting calls pass straight through to the system.
 */
#include "engine/tween/tweens.hpp"

#include <cassert>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween_system.hpp"

namespace engine {

namespace {

// Also catches NaN, with which the system's end test would never be true. A duration of 0 applies
// the end value in the first pass after the delay. The text in on brings its own leading space, so
// value tweens can pass an empty one.
float CheckedDuration(float duration, const char* kind, const std::string& on) {
  if (std::isfinite(duration) && duration >= 0.0f) return duration;
  log::Warning(std::string("Tweens: ") + kind + " tween" + on + " has duration " + std::to_string(duration) +
               "; it ends at once");
  return 0.0f;
}

// Fills in what every transform tween shares and hands the tween to the system.
Tween Start(Transform& target, TweenState s, float duration, const char* kind) {
  s.duration = CheckedDuration(duration, kind, " on '" + target.gameObject().name() + "'");
  s.target = Ref<Transform>(&target);
  // Kill and IsTweening compare this reference with the object they are given.
  s.owner = Ref<GameObject>(&target.gameObject());
  // Tells the system that a null target means a destroyed one, not a tween without a target.
  s.hasTarget = true;
  return Tweens::System().Add(std::move(s));
}

Tween Start(Transform& target, TweenKind kind, bool local, const Vec3& to, float duration, const char* name) {
  TweenState s;
  s.kind = kind;
  s.local = local;
  s.to = to;
  return Start(target, std::move(s), duration, name);
}

Tween StartJump(Transform& target, bool local, const Vec3& to, float jumpHeight, int jumps, float duration) {
  // With 0 jumps the arc's phase would stay 0 and the path would be flat.
  if (jumps < 1) {
    log::Warning("Tweens: jump of '" + target.gameObject().name() + "' has " + std::to_string(jumps) +
                 " jumps; making one");
    jumps = 1;
  }
  TweenState s;
  s.kind = TweenKind::Jump;
  s.local = local;
  s.to = to;
  s.jumps = jumps;
  s.jumpHeight = jumpHeight;
  return Start(target, std::move(s), duration, "jump");
}

}  // namespace

TweenSystem& Tweens::System() { return Engine::Get().System<TweenSystem>(); }

Tween Tweens::Move(Transform& target, const Vec3& to, float duration) {
  return Start(target, TweenKind::Position, false, to, duration, "move");
}
Tween Tweens::LocalMove(Transform& target, const Vec3& to, float duration) {
  return Start(target, TweenKind::Position, true, to, duration, "local move");
}
Tween Tweens::Jump(Transform& target, const Vec3& to, float jumpHeight, int jumps, float duration) {
  return StartJump(target, false, to, jumpHeight, jumps, duration);
}
Tween Tweens::LocalJump(Transform& target, const Vec3& to, float jumpHeight, int jumps, float duration) {
  return StartJump(target, true, to, jumpHeight, jumps, duration);
}
Tween Tweens::Rotate(Transform& target, const Vec3& eulerTo, float duration) {
  return Start(target, TweenKind::Rotation, false, eulerTo, duration, "rotate");
}
Tween Tweens::LocalRotate(Transform& target, const Vec3& eulerTo, float duration) {
  return Start(target, TweenKind::Rotation, true, eulerTo, duration, "local rotate");
}
Tween Tweens::Scale(Transform& target, const Vec3& to, float duration) {
  // The local flag has no effect for scale: the system reads and writes the local scale either
  // way.
  return Start(target, TweenKind::Scale, true, to, duration, "scale");
}
Tween Tweens::Scale(Transform& target, float to, float duration) { return Scale(target, Vec3(to), duration); }

// hasTarget stays false, so only the loss of a linked object can end it as lost. An empty getter
// is allowed: the start value is then 0 unless From gives one.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
  assert(setter && "a value tween needs a setter");
  TweenState s;
  s.kind = TweenKind::Float;
  s.to = Vec3(to, 0.0f, 0.0f);
  s.duration = CheckedDuration(duration, "value", "");
  s.getter = std::move(getter);
  s.setter = std::move(setter);
  return System().Add(std::move(s));
}

int Tweens::Kill(const GameObject& target, bool complete) { return System().Kill(target, complete); }
// Acts on the whole object, so its move, rotate and scale tweens all stop, as do tweens linked to
// it.
int Tweens::Kill(const Transform& target, bool complete) {
  return System().Kill(target.gameObject(), complete);
}
void Tweens::KillAll() { System().KillAll(); }
bool Tweens::IsTweening(const GameObject& target) { return System().IsTweening(target); }
int Tweens::ActiveCount() { return System().ActiveCount(); }

}  // namespace engine
