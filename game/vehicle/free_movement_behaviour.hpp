// Walks a character with a floating joystick: while the stick is deflected the body's velocity is
// the host's forward times forwardSpeed (gravity keeps its vertical part) and the host turns
// towards the stick's direction (screen up is world forward, screen right turns clockwise).
#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "game/vehicle/character_behaviour.hpp"
#include "game/vehicle/joystick_input.hpp"

namespace Kestrova::CharacterController3 {

class FreeMovementBehaviour : public CharacterBehaviour {
 public:
  static constexpr float kJoystickRadius = 120.0f;  // pixels

  float forwardSpeed = 0.0f;
  float rotationSpeed = 0.0f;                    // share of the turn per second
  float animatorSpeedFactor = 0.0f;              // the animator's playback speed
  std::unique_ptr<JoyStickInput> joyStickInput;  // made at Init()
  float currentRotation = 0.0f;                  // degrees about world up
  engine::Vec3 currentVelocity{0.0f};

  using CharacterBehaviour::Init;
  // Switches itself off and makes a non-static joystick that resets its direction on each touch.
  void Init() override;
  void DoUpdate() override;
  void DoFixedUpdate() override;

 private:
  void Movement();
  void Rotation();
};

}  // namespace Kestrova::CharacterController3
