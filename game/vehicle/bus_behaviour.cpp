#include "game/vehicle/bus_behaviour.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/ui/event_system.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/ui/number_format.hpp"

namespace Kestrova::CharacterController3 {

// The hub only lets go of its handlers when a scene's hub is destroyed; a behaviour freed before
// that must not be called.
BusBehaviour::~BusBehaviour() {
  EventManager::onSpeedUpgarde.RemoveAll(this);
  GameController::onLevelComplete.RemoveAll(this);
  GameController::onLevelFail.RemoveAll(this);
}

void BusBehaviour::Init() {
  if (!isTesting) moveSpeed = Dovrane::ExtendedPrefs::CurrentSpeed();
  dragInput = std::make_unique<DragInput>(sensitivity);
  SetCanControl(false);
  // One handler per behaviour, even when it is set up again while the hub still holds the last.
  EventManager::onSpeedUpgarde.RemoveAll(this);
  EventManager::onSpeedUpgarde.Add(this, &BusBehaviour::UpdateSpeed);
  runOver = false;
  GameController::onLevelComplete.RemoveAll(this);
  GameController::onLevelFail.RemoveAll(this);
  GameController::onLevelComplete.Add(this, &BusBehaviour::EndRun);
  GameController::onLevelFail.Add(this, &BusBehaviour::EndRun);
}

void BusBehaviour::DoUpdate() {
  if (!dragInput) return;
  if (!engine::EventSystem::IsPointerOverUI()) return dragInput->Calculate();
  // A press over a control never drives, but a finger that lifts there, or was lifted while
  // the control took the pointer, lets go: the bus is held only while a finger is down.
  const engine::Input* input = engine::Input::Current();
  if (dragInput->Hold() && (!input || !input->PointerHeld())) dragInput->Release();
}

void BusBehaviour::DoFixedUpdate() {
  if (!CanControl() || !dragInput || !behaviour) return;
  if (!runOver && engine::EventSystem::IsPointerOverUI()) return;
  engine::SplineFollower* follower = behaviour->Follower();
  if (!follower) return;
  const float s = follower->followSpeed;
  const float dt = engine::Time::deltaTime();
  if (dragInput->Hold() && !runOver)
    follower->followSpeed = s + (moveSpeed - s) * engine::Clamp01(dt * speedUpFactor);
  else
    follower->followSpeed = s + (0.0f - s) * engine::Clamp01(dt * slowDownFactor);
}

void BusBehaviour::UpdateSpeed(float currentSpeed) {
  moveSpeed = currentSpeed;
  engine::log::Info(holdline::text::General(currentSpeed));
}

}  // namespace Kestrova::CharacterController3
