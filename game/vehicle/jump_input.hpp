// The jump key (space) with a cooldown: a press is accepted once, then ignored until the cooldown
// has run out.
#pragma once

namespace Kestrova::CharacterController3 {

class JumpInput {
 public:
  // jumpInputDelay: the cooldown in seconds of game time.
  explicit JumpInput(float jumpInputDelay) : jumpInputDelay(jumpInputDelay) {}

  // Call once per frame: true in the frame a press is accepted. Cooling down counts this frame's
  // duration; the cooldown ends once the time left is below 0.
  bool CanJmp();

  bool isPerformingJump = false;
  float jumpInputDelay;
  float currentTime = 0.0f;  // cooldown left
};

}  // namespace Kestrova::CharacterController3
