#include "game/vehicle/bus_controller.hpp"

#include "engine/anim/animator.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"

namespace Kestrova::CharacterController3 {

void BusController::OnCreate() {
  ControllerBase::OnCreate();
  GameController::onGameplay.Add(this, &BusController::StartGame);
}

// The hub clears its events when the scene goes; removing ours as well keeps a bus destroyed on
// its own from being called.
void BusController::OnDestroy() { GameController::onGameplay.Remove(this, &BusController::StartGame); }

void BusController::StartGame() {
  RunBehaviour(0);
  ReferenceManager::instance->CameraRigAnimation->SetTrigger("Runner");
}

}  // namespace Kestrova::CharacterController3
