// Makes the character's visible model (the object of the host's animator) hop: on an accepted
// jump key the model's local height follows jumpPower x the curve over jumpDelay seconds of fixed
// steps. "Jump" is set on the animator at the start and cleared in the second half of the hop.
// The curve gives the absolute height, so it should end at 0.
#pragma once

#include <memory>

#include "engine/anim/animation_curve.hpp"
#include "engine/math/math.hpp"
#include "game/vehicle/character_behaviour.hpp"
#include "game/vehicle/jump_input.hpp"

namespace Kestrova::CharacterController3 {

class JumpBehaviour : public CharacterBehaviour {
 public:
  engine::AnimationCurve animationCurve;  // height over normalised time 0..1
  float jumpPower = 0.0f;                 // height scale
  float jumpDelay = 0.0f;                 // the hop's duration and the key's cooldown, seconds
  std::unique_ptr<JumpInput> jumpInput;   // made at Init()
  engine::Vec3 currentPosition{0.0f};
  float intercept = 0.0f;  // the hop's elapsed time
  bool isPerformingJump = false;

  using CharacterBehaviour::Init;
  void Init() override;
  void DoUpdate() override;
  void DoFixedUpdate() override;
};

}  // namespace Kestrova::CharacterController3
