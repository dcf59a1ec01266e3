// The controller of the game's bus: its behaviours stand still on the home screen and behaviour 0
// starts when the game enters Gameplay.
#pragma once

#include "game/vehicle/controller_base.hpp"

namespace Kestrova::CharacterController3 {

class BusController : public ControllerBase {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  // Runs behaviour 0 and sets "Runner" on the camera rig's animation state machine.
  void StartGame();
};

}  // namespace Kestrova::CharacterController3
