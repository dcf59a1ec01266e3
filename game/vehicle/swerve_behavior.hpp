// Runs a character forward along the world's z axis at a steady pace per fixed step, and puts it
// at the dragged world x within a range (the drag moves it, the range bounds the absolute x).
#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "game/vehicle/character_behaviour.hpp"
#include "game/vehicle/drag_input.hpp"
#include "game/vehicle/range.hpp"

namespace Kestrova::CharacterController3 {

class SwerveBehavior : public CharacterBehaviour {
 public:
  static constexpr float m_interpolation = 0.01f;  // z distance per fixed step per unit of moveSpeed

  float moveSpeed = 2.0f;
  float sensitivity = 1.0f;
  float animationMultiplier = 1.0f;
  RangeBy movementRange{0.0f, 0.0f, 0.0f};  // the allowed world x
  engine::Vec3 currentVelocity{0.0f};
  std::unique_ptr<DragInput> dragInput;

  using CharacterBehaviour::Init;
  void Init() override;
  void DoUpdate() override;
  void DoFixedUpdate() override;

 private:
  void Movement();
};

}  // namespace Kestrova::CharacterController3
