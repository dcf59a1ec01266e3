// Runs a character along a Bezier path at a steady pace per fixed step, and lets the player drag
// it sideways (along the host's right) within a range. The path gives the horizontal position
// only; the character keeps its height. Past the path's end it stays at the end point.
#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "engine/spline/bezier_path.hpp"
#include "game/vehicle/character_behaviour.hpp"
#include "game/vehicle/drag_input.hpp"
#include "game/vehicle/range.hpp"

namespace Kestrova::CharacterController3 {

class PathMovementBehaviour : public CharacterBehaviour {
 public:
  static constexpr float m_interpolation = 0.01f;  // path distance per fixed step per unit of moveSpeed

  engine::BezierPath pathTemplate;  // authored; copied at every Init()
  float moveSpeed = 2.0f;
  float sensitivity = 1.0f;
  float animationMultiplier = 1.0f;       // the animator's playback speed
  RangeBy xRange{0.0f, 0.0f, 0.0f};       // the allowed sideways offset
  engine::Vec3 pathRotationOffset{0.0f};  // degrees, applied after the path's rotation
  engine::Vec3 currentVelocity{0.0f};
  std::unique_ptr<DragInput> dragInput;
  engine::BezierPath runtimePath;
  float coveredDistance = 0.0f;
  float xOffset = 0.0f;

  using CharacterBehaviour::Init;
  // Restarts at distance 0 on a fresh copy of the path.
  void Init() override;
  void DoUpdate() override;
  void DoFixedUpdate() override;

 private:
  void Movement();
  void Rotation();
};

}  // namespace Kestrova::CharacterController3
