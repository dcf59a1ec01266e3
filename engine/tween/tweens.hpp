// Starting and stopping tweens of the running engine. Each call returns a weak handle (tween.hpp)
// for options and callbacks; the tween starts in the coming tween pass, taking its start value
// from the target then (unless given one with From), and sets the exact end value at its end.
// Unless told otherwise a tween plays once, eased OutQuad, on game time.
//
// Transform tweens end silently, without their callback, when the target's object is destroyed.
// A value tween's getter and setter must stay valid while it runs; SetLink ties it to an object.
#pragma once

#include <functional>

#include "engine/math/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class GameObject;
class Transform;
class TweenSystem;

class Tweens {
 public:
  // World and local position.
  static Tween Move(Transform& target, const Vec3& to, float duration);
  static Tween LocalMove(Transform& target, const Vec3& to, float duration);
  // To a position along jumps hops, each rising jumpHeight above the straight line.
  static Tween Jump(Transform& target, const Vec3& to, float jumpHeight, int jumps, float duration);
  static Tween LocalJump(Transform& target, const Vec3& to, float jumpHeight, int jumps, float duration);
  // To Euler angles in degrees, turning the shortest way.
  static Tween Rotate(Transform& target, const Vec3& eulerTo, float duration);
  static Tween LocalRotate(Transform& target, const Vec3& eulerTo, float duration);
  // Local scale.
  static Tween Scale(Transform& target, const Vec3& to, float duration);
  static Tween Scale(Transform& target, float to, float duration);
  // Any float, read once at the start through getter and written every frame through setter.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);

  // Stops the tweens of an object (as target or link), without their callbacks unless complete,
  // which first sets their end values and calls back. Returns how many there were.
  static int Kill(const GameObject& target, bool complete = false);
  static int Kill(const Transform& target, bool complete = false);
  static void KillAll();
  static bool IsTweening(const GameObject& target);
  static int ActiveCount();

  static TweenSystem& System();
};

}  // namespace engine
