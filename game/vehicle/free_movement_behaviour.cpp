/*
 * Polls the joystick each frame and applies it in the fixed step. Movement sets the velocity along
 * the host's present forward before Rotation turns the host, so a turn shows in the velocity from
 * the next step on. The animator is updated with or without control.
 */
#include "game/vehicle/free_movement_behaviour.hpp"
#include "engine/core/engine.hpp"

#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/vehicle/animator_ids.hpp"

namespace Kestrova::CharacterController3 {

namespace {
bool Deflected(engine::Vec2 direction) { return glm::length(direction) > 0.0f; }
}  // namespace

void FreeMovementBehaviour::Init() {
  SetCanControl(false);
  joyStickInput = std::make_unique<JoyStickInput>(kJoystickRadius, false, true);
}

void FreeMovementBehaviour::DoUpdate() {
  if (joyStickInput) joyStickInput->Calculate();
}

void FreeMovementBehaviour::DoFixedUpdate() {
  if (!behaviour || !joyStickInput) return;
  if (CanControl()) {
    Movement();
    Rotation();
  } else {
    // Clears only this record, which sends 0 to the animator; the body's own velocity is not
    // touched.
    currentVelocity = engine::vec3::zero;
  }
  if (engine::Animator* animator = behaviour->AnimationStates()) {
    animator->SetFloat(AnimatorIDs::value, engine::Magnitude(currentVelocity) > 0.0f ? 1.0f : 0.0f);
    animator->speed = animatorSpeedFactor;
  }
}

void FreeMovementBehaviour::Movement() {
  engine::Rigidbody* body = behaviour->Body();
  if (!body) return;
  currentVelocity = Deflected(joyStickInput->JoystickDirection())
                        ? behaviour->transform().forward() * forwardSpeed
                        : engine::vec3::zero;
  currentVelocity.y = body->velocity.y;
  body->velocity = currentVelocity;
}

void FreeMovementBehaviour::Rotation() {
  const engine::Vec2 direction = joyStickInput->JoystickDirection();
  // A centred stick would give an angle of 0 and turn the host to world forward; returning keeps
  // its heading.
  if (!Deflected(direction)) return;
  // x is passed first so that the angle is measured from screen up: (0, 1) gives 0 degrees and (1,
  // 0) gives 90.
  currentRotation = std::atan2(direction.x, direction.y) * engine::kRad2Deg;
  const engine::Quat target = engine::AngleAxis(currentRotation, engine::vec3::up);
  engine::Transform& host = behaviour->transform();
  // The share is of the turn still left, so the turn eases out: speed 5 with a step of 0.02 covers
  // 0.1 of it.
  host.SetRotation(engine::Slerp(host.rotation(), target, rotationSpeed * engine::Time::deltaTime()));
}

}  // namespace Kestrova::CharacterController3
