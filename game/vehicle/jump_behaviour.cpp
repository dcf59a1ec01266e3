#include "game/vehicle/jump_behaviour.hpp"
#include "engine/core/engine.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "game/vehicle/animator_ids.hpp"

namespace Kestrova::CharacterController3 {

void JumpBehaviour::Init() {
  SetCanControl(false);
  jumpInput = std::make_unique<JumpInput>(jumpDelay);
}

void JumpBehaviour::DoUpdate() {
  // The key is only looked at (and its cooldown only runs) while the behaviour is in control.
  if (!CanControl() || !jumpInput || !jumpInput->CanJmp()) return;
  intercept = 0.0f;
  isPerformingJump = true;
  if (behaviour)
    if (engine::Animator* animator = behaviour->AnimationStates()) animator->SetBool(AnimatorIDs::jump, true);
}

void JumpBehaviour::DoFixedUpdate() {
  if (!CanControl() || !isPerformingJump || !behaviour) return;
  engine::Animator* animator = behaviour->AnimationStates();
  if (!animator) return;
  engine::Transform& model = animator->transform();
  currentPosition = model.localPosition();
  intercept = engine::MoveTowards(intercept, jumpDelay, engine::Time::deltaTime());
  // A hop of no duration is over at once (its end height) rather than dividing by zero.
  const float t = jumpDelay > 0.0f ? intercept / jumpDelay : 1.0f;
  currentPosition.y = jumpPower * animationCurve.Evaluate(t);
  model.SetLocalPosition(currentPosition);
  if (jumpDelay <= 0.0f || std::abs(intercept - jumpDelay) < jumpDelay * 0.5f)
    animator->SetBool(AnimatorIDs::jump, false);
  if (intercept >= jumpDelay) isPerformingJump = false;
}

}  // namespace Kestrova::CharacterController3
