/*
 * Attaches the behaviours to this host, then selects among them by setting or clearing CanControl.
 * Nothing is detached here, so a behaviour that is switched off still gets its updates.
 */
#include "game/vehicle/controller_base.hpp"

#include <cassert>

namespace Kestrova::CharacterController3 {

void ControllerBase::OnCreate() {
  for (auto& b : behaviours)
    if (b) b->Init(this);
  effectContainer = std::make_unique<InteractSyetem::EffectContainer>();
}

CharacterBehaviour& ControllerBase::At(int index) {
  assert(index >= 0 && index < static_cast<int>(behaviours.size()) && behaviours[static_cast<std::size_t>(index)]);
  return *behaviours[static_cast<std::size_t>(index)];
}

void ControllerBase::StopAllBehaviours() {
  for (auto& b : behaviours)
    if (b) b->SetCanControl(false);
}

void ControllerBase::RunBehaviour(int behaviorIndex) {
  // Off comes before on so that running the current index again leaves it on: with 0 current,
  // RunBehaviour(0) clears and then sets behaviour 0.
  At(currentBehaviour).SetCanControl(false);
  currentBehaviour = behaviorIndex;
  At(currentBehaviour).SetCanControl(true);
}

void ControllerBase::RunAdditiveBehaviour(int behaviorIndex) { At(behaviorIndex).SetCanControl(true); }

}  // namespace Kestrova::CharacterController3
