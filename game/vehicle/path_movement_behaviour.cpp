/*
 * Moves the host along a copied path in fixed steps, with a sideways offset from dragging. Frame
 * updates poll the drag reader and fixed steps read it. Movement() must run before Rotation(),
 * because it advances the distance at which the rotation is sampled. Nothing moves until Init()
 * has made the reader and control is granted afterwards.
 */
#include "game/vehicle/path_movement_behaviour.hpp"
#include "engine/core/engine.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/vehicle/animator_ids.hpp"

namespace Kestrova::CharacterController3 {

void PathMovementBehaviour::Init() {
  dragInput = std::make_unique<DragInput>(sensitivity);
  coveredDistance = 0.0f;
  xOffset = 0.0f;
  runtimePath = pathTemplate;
  SetCanControl(false);
}

void PathMovementBehaviour::DoUpdate() {
  if (!behaviour) return;
  if (engine::Animator* animator = behaviour->AnimationStates()) animator->speed = animationMultiplier;
  if (dragInput) dragInput->Calculate();
}

void PathMovementBehaviour::DoFixedUpdate() {
  if (!behaviour || !dragInput) return;
  engine::Animator* animator = behaviour->AnimationStates();
  if (CanControl()) {
    Movement();
    Rotation();
    if (animator) animator->SetFloat(AnimatorIDs::value, engine::Magnitude(currentVelocity));
  } else {
    currentVelocity = engine::vec3::zero;
    if (animator) animator->SetFloat(AnimatorIDs::value, 0.0f);
  }
}

void PathMovementBehaviour::Movement() {
  const engine::Transform& host = behaviour->transform();
  const float h = dragInput->Horizontal();
  currentVelocity = host.forward();
  // With moveSpeed 2, a step adds 2 x 0.01 = 0.02 of path distance; the step's duration plays no
  // part.
  coveredDistance += moveSpeed * m_interpolation;
  const engine::Vec3 p = runtimePath.GetPointAtDistance(coveredDistance);
  // The clamped sum is stored, so dragging past the edge does not pile up and dragging back takes
  // effect at once.
  xOffset = xRange.Clamp(xOffset + h);
  const engine::Vec3 r = host.right();
  const float y = host.position().y;
  if (engine::Rigidbody* body = behaviour->Body())
    body->MovePosition({p.x + r.x * xOffset, y + r.y * xOffset, p.z + r.z * xOffset});
}

void PathMovementBehaviour::Rotation() {
  behaviour->transform().SetRotation(runtimePath.GetRotationAtDistance(coveredDistance) *
                                     engine::Euler(pathRotationOffset));
}

}  // namespace Kestrova::CharacterController3
