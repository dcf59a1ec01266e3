// The engine system that plays tweens: advanced once a frame after Update (engine frame step 4),
// on game time unless a tween ignores the time scale, so a time scale of 0 freezes them.
//
// Tweens live in slots that are reused; handles name a slot and its generation. A tween created
// during the pass (from a callback) first advances in the next frame; a tween killed during the
// pass is cleared after it, so no callback is torn down while it runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

enum class TweenKind : std::uint8_t { Position, Jump, Rotation, Scale, Float };

// Everything about one tween. Plain data, filled by Tweens and played by TweenSystem.
struct TweenState {
  enum class Phase : std::uint8_t { Free, Waiting, Running };

  std::uint32_t generation = 1;
  Phase phase = Phase::Free;
  TweenKind kind = TweenKind::Position;
  bool local = false;  // local position or rotation instead of world
  bool fromSet = false;
  bool relative = false;
  bool snapping = false;
  bool ignoreTimeScale = false;
  bool bornInPass = false;
  bool hasTarget = false;
  bool hasLink = false;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int jumps = 1;
  float jumpHeight = 0.0f;
  float duration = 0.0f;
  float delayLeft = 0.0f;
  double elapsed = 0.0;

  Ref<Transform> target;
  Ref<GameObject> owner;  // the target's object
  Ref<GameObject> link;
  Vec3 from{0.0f}, to{0.0f};  // a float tween uses x
  Quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f}, toRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::function<float()> getter;
  std::function<void(float)> setter;
  std::function<void()> onComplete;
  std::function<void()> onUpdate;

  // Its target or linked object was destroyed: it ends without touching anything.
  bool TargetLost() const;
};

class TweenSystem final : public EngineSystem {
 public:
  TweenSystem();

  // Takes a filled state and returns its handle; it starts in the coming tween pass.
  Tween Add(TweenState state);
  // The state a handle names, or null once that tween ended.
  TweenState* Find(const Tween& handle);

  // Stops every tween of this object (target or link); returns how many.
  int Kill(const GameObject& object, bool complete = false);
  void Kill(const Tween& handle, bool complete);
  void KillAll();
  bool IsTweening(const GameObject& object) const;
  int ActiveCount() const;
  std::size_t SlotCount() const { return slots_.size(); }  // grows only with the most tweens at once

  void AfterUpdate(float dt) override;

 private:
  void Advance(std::uint32_t slot, float dt);
  void Begin(TweenState& t);
  void Apply(TweenState& t, float linear, bool backwards);
  void Finish(std::uint32_t slot);  // end value, release, callback
  void Release(std::uint32_t slot);
  void Clear(std::uint32_t slot);

  std::uint32_t serial_;
  std::deque<TweenState> slots_;  // a deque: states stay put while callbacks add tweens
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> releasedInPass_;
  std::vector<std::uint32_t> bornInPass_;
  bool inPass_ = false;
};

}  // namespace engine
