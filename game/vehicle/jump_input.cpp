/*
 * Polls the space key and times the cooldown that follows an accepted press.
 */
#include "game/vehicle/jump_input.hpp"

#include "engine/core/time.hpp"
#include "engine/input/input.hpp"

namespace Kestrova::CharacterController3 {

bool JumpInput::CanJmp() {
  if (isPerformingJump) {
    currentTime -= engine::Time::deltaTime();
    // The call that ends the cooldown still returns false; a press can count again from the next
    // call.
    if (currentTime < 0.0f) isPerformingJump = false;
    return false;
  }
  const engine::Input* input = engine::Input::Current();
  if (input && input->KeyDown(engine::Key::Space)) {
    isPerformingJump = true;
    currentTime = jumpInputDelay;
    return true;
  }
  return false;
}

}  // namespace Kestrova::CharacterController3
