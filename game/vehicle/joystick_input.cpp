#include "game/vehicle/joystick_input.hpp"

#include <cassert>

namespace Kestrova::CharacterController3 {

namespace {
float Length(engine::Vec2 v) { return glm::length(v); }
// The engine's vector equality with zero: squared length below 1e-10.
bool IsZero(engine::Vec2 v) { return glm::dot(v, v) < 1e-10f; }
// A unit vector; shorter than 1e-5 gives zero.
engine::Vec2 Unit(engine::Vec2 v) {
  const float length = Length(v);
  return length > 1e-5f ? v / length : engine::Vec2(0.0f);
}
}  // namespace

JoyStickInput::JoyStickInput(float radius, bool isStatic, bool isResetDirection)
    : isStatic(isStatic), isResetDirection(isResetDirection), radius(radius) {
  assert(radius > 0.0f && "a joystick needs a radius");
  instance = this;
  OnPointerDown.Add(this, &JoyStickInput::OnDown);
  OnPointerUpdate.Add(this, &JoyStickInput::OnUpdate);
  OnPointerUp.Add(this, &JoyStickInput::OnUp);
}

JoyStickInput::~JoyStickInput() {
  if (instance == this) instance = nullptr;
}

void JoyStickInput::OnDown(engine::Vec3 position) {
  const engine::Vec2 finger(position);
  if (!isResetDirection) {
    // Keep the previous deflection: the base goes behind the finger.
    m_JoystickPosition = finger - m_JoystickDirection * radius;
    m_JoystickHandlePosition = finger;
    return;
  }
  if (IsZero(m_JoystickDirection)) {
    m_JoystickPosition = finger;
  } else {
    // A tiny deflection in the old direction, in pixels rather than radii.
    m_JoystickDirection = Unit(m_JoystickDirection) * 0.05f;
    m_JoystickPosition = finger - m_JoystickDirection;
  }
  m_JoystickHandlePosition = m_JoystickPosition;
}

void JoyStickInput::OnUpdate(engine::Vec3 position) {
  const engine::Vec2 finger(position);
  m_JoystickDirection = (finger - m_JoystickPosition) / radius;
  if (Length(m_JoystickDirection) > 1.0f) {
    if (isStatic) {
      m_JoystickDirection = Unit(m_JoystickDirection);
    } else {
      const float dist = Length(finger - m_JoystickPosition);
      m_JoystickDirection = Unit(m_JoystickDirection);
      m_JoystickPosition += m_JoystickDirection * (dist - radius);
    }
  }
  m_JoystickHandlePosition = m_JoystickDirection * radius;
}

void JoyStickInput::OnUp(engine::Vec3 /*position*/) { m_JoystickDirection = engine::Vec2(0.0f); }

}  // namespace Kestrova::CharacterController3
