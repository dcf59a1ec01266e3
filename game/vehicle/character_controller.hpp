// The controller of a character: like the bus controller, but it starts behaviour 0 on its own
// first frame.
#pragma once

#include "game/vehicle/controller_base.hpp"

namespace Kestrova::CharacterController3 {

class CharacterController : public ControllerBase {
 public:
  void Start() override {
    ControllerBase::Start();
    RunBehaviour(0);
  }
};

}  // namespace Kestrova::CharacterController3
