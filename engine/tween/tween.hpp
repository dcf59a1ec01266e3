// Tween: a weak handle on one running tween, with the fluent options.
//
//   Tweens::Move(t, target, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//
// A handle may be kept and used after its tween ended: every call on an ended tween (completed,
// killed, or whose target object was destroyed) does nothing. Options are meant to be set before
// the tween's first frame; the delay and the start value are read when it starts.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/math.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class GameObject;
class TweenSystem;
struct TweenState;

enum class LoopType : std::uint8_t {
  Restart,  // every cycle runs from the start value to the end value
  Yoyo,     // every other cycle runs backwards
};

class Tween {
 public:
  Tween() = default;

  // True from creation until it completes, is killed or loses its target.
  bool IsActive() const;
  // Seconds played since the delay ran out (all cycles together).
  float Elapsed() const;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops cycles in all (-1: forever, which never completes). The callback runs after the last.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Rounds positions, scales and values to whole numbers.
  Tween& SetSnapping(bool snap = true);
  // The end value is an offset from the start value (added Euler angles for rotations).
  Tween& SetRelative(bool relative = true);
  // Plays on real time, through pauses and slow motion.
  Tween& SetIgnoreTimeScale(bool ignore = true);
  // Ends silently with this object too; Tweens::Kill(object) reaches it.
  Tween& SetLink(GameObject& object);
  // Starts from this value instead of the target's value when it starts (Euler angles for
  // rotations).
  Tween& From(const Vec3& value);
  Tween& From(float value);
  // Runs once, after the end value was applied; never for a killed tween or a destroyed target.
  Tween& OnComplete(std::function<void()> fn);
  // Runs after every frame's value was applied.
  Tween& OnUpdate(std::function<void()> fn);

  // Stops it; with complete the end value is applied and the callback runs first.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

 private:
  friend class TweenSystem;
  Tween(std::uint32_t system, std::uint32_t slot, std::uint32_t generation)
      : system_(system), slot_(slot), generation_(generation) {}
  TweenState* State() const;

  std::uint32_t system_ = 0;  // 0: no tween
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
