/*
 * Hooks a behaviour to its host's events through lambdas that capture this, so the behaviour must
 * outlive those subscriptions.
 */
#include "game/vehicle/character_behaviour.hpp"

namespace Kestrova::CharacterController3 {

void CharacterBehaviour::Init(TarnwickUtils::TarnwickBehaviour* host) {
  behaviour = host;
  host->OnInit.Add([this] { Init(); });
  host->OnFixedUpdate.Add([this] { DoFixedUpdate(); });
  host->OnUpdate.Add([this] { DoUpdate(); });
}

}  // namespace Kestrova::CharacterController3
