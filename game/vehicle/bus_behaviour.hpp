// Drives the game's bus: while the screen is held the follow speed of the host's spline follower
// closes on the top speed by a share of the gap each fixed step (time x speedUpFactor); released,
// it closes on 0 the same way (time x slowDownFactor). The top speed is the stored "CurrentSpeed"
// and follows every speed upgrade at once. Touches on the UI are ignored: while the pointer is
// over it a press is not read and the speed is left as it is (a release is always read). Once the
// level is complete or failed the bus brakes whatever the finger does.
#pragma once

#include <memory>

#include "game/vehicle/character_behaviour.hpp"
#include "game/vehicle/drag_input.hpp"

namespace Kestrova::CharacterController3 {

class BusBehaviour : public CharacterBehaviour {
 public:
  float moveSpeed = 2.0f;                // top follow speed; the stored one replaces it unless isTesting
  float sensitivity = 1.0f;              // of the drag reader
  float slowDownFactor = 1.0f;           // braking rate
  float speedUpFactor = 1.0f;            // acceleration rate
  std::unique_ptr<DragInput> dragInput;  // made at Init()
  bool runOver = false;                  // the level is complete or failed: brake for good

  ~BusBehaviour() override;

  using CharacterBehaviour::Init;
  // Takes the stored top speed (unless isTesting), makes the drag reader, switches itself off and
  // listens for speed upgrades.
  void Init() override;
  void DoUpdate() override;
  void DoFixedUpdate() override;
  // The speed-upgrade handler: the new top speed, written to the log.
  void UpdateSpeed(float currentSpeed);
  void EndRun() { runOver = true; }
};

}  // namespace Kestrova::CharacterController3
