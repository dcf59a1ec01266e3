/*
 * Runs the host forward in fixed steps while dragging shifts its world x. Frame updates poll the
 * drag reader made in Init(), and fixed steps read it in Movement() while the behaviour is in
 * control; otherwise the velocity and the animator's value are zeroed.
 */
#include "game/vehicle/swerve_behavior.hpp"
#include "engine/core/engine.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/vehicle/animator_ids.hpp"

namespace Kestrova::CharacterController3 {

void SwerveBehavior::Init() {
  dragInput = std::make_unique<DragInput>(sensitivity);
  SetCanControl(false);
}

void SwerveBehavior::DoUpdate() {
  if (!behaviour) return;
  if (engine::Animator* animator = behaviour->AnimationStates()) animator->speed = animationMultiplier;
  if (dragInput) dragInput->Calculate();
}

void SwerveBehavior::DoFixedUpdate() {
  if (!behaviour || !dragInput) return;
  engine::Animator* animator = behaviour->AnimationStates();
  if (CanControl()) {
    Movement();
    if (animator) animator->SetFloat(AnimatorIDs::value, engine::Magnitude(currentVelocity));
  } else {
    currentVelocity = engine::vec3::zero;
    if (animator) animator->SetFloat(AnimatorIDs::value, 0.0f);
  }
}

// With a range centred on 0 and reaching 3 each way, x 2.5 plus a drag of 1 gives 3.5, clamped to
// 3.
void SwerveBehavior::Movement() {
  const engine::Transform& host = behaviour->transform();
  const float h = dragInput->Horizontal();
  const engine::Vec3 f = host.forward();
  // Holds the facing direction without moveSpeed, so the animator's value does not follow the
  // pace.
  currentVelocity = f;
  const engine::Vec3 q = host.position();
  // The height takes the forward direction's y unscaled; only z is paced.
  if (engine::Rigidbody* body = behaviour->Body())
    body->MovePosition({movementRange.Clamp(h + q.x), q.y + f.y, q.z + f.z * moveSpeed * m_interpolation});
}

}  // namespace Kestrova::CharacterController3
