// A floating on-screen joystick on the primary pointer: the base appears where the finger goes
// down and the stick's direction is the finger's offset from the base in radii (length at most 1
// while held, zero after release). A non-static base is dragged along so that the finger stays at
// most one radius away. The reader constructed last is `instance`, which the joystick's UI draws.
#pragma once

#include "game/vehicle/pointer_input.hpp"

namespace Kestrova::CharacterController3 {

class JoyStickInput : public PointerInput {
 public:
  // The joystick reader constructed last and still alive; null when there is none.
  inline static JoyStickInput* instance = nullptr;

  // radius: in pixels, above 0. isResetDirection: a new touch restarts from a tiny deflection in
  // the previous direction instead of keeping the whole deflection.
  JoyStickInput(float radius, bool isStatic, bool isResetDirection);
  ~JoyStickInput() override;

  engine::Vec2 JoystickDirection() const { return m_JoystickDirection; }
  engine::Vec2 JoystickPosition() const { return m_JoystickPosition; }              // the base, screen pixels
  engine::Vec2 JoystickHandlePosition() const { return m_JoystickHandlePosition; }  // offset from the base
  float Radius() const { return radius; }
  bool IsStatic() const { return isStatic; }
  bool IsResetDirection() const { return isResetDirection; }

 private:
  void OnDown(engine::Vec3 position);
  void OnUpdate(engine::Vec3 position);
  void OnUp(engine::Vec3 position);

  engine::Vec2 m_JoystickDirection{0.0f};
  engine::Vec2 m_JoystickPosition{0.0f};
  engine::Vec2 m_JoystickHandlePosition{0.0f};
  bool isStatic;
  bool isResetDirection;
  float radius;
};

}  // namespace Kestrova::CharacterController3
