/*
 * Drives the camera states. Start-up caches them by name, links them to this machine and enters
 * the start state; after that, the update callback chosen by updateType copies details into the
 * active state and executes it. An overlay state, while there is one, runs in place of the current
 * state.
 */
#include "game/camera/camera_controller.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace TarnwickUtils::CameraController {

void CameraController::OnCreate() {
  // Both lambdas hold a raw this and would dangle after the controller is gone if OnDestroy did
  // not empty them.
  anyCamera = [this](std::shared_ptr<CameraState> state, engine::Transform* target) {
    AnyCamera(std::move(state), target);
  };
  resetToDefaultCamera = [this] { DefaultCamera(); };

  for (const auto& state : cameraStates) {
    if (!state) {
      engine::log::Error("CameraController on '" + name() + "': an empty camera state slot is skipped");
      continue;
    }
    // A repeated name leaves the first entry in place, so the later state cannot be found by id,
    // though it still gets Init below.
    if (!cachedStates.emplace(state->m_StateName, state).second)
      engine::log::Error("CameraController on '" + name() + "': camera state name '" + state->m_StateName +
                         "' is used twice; the first one is kept");
  }
  // Init runs before the start state is entered, so stateMachine() is already set by then.
  for (const auto& state : cameraStates)
    if (state) state->Init(this);
  // Remembered because AnyCamera overwrites details.target; DefaultCamera puts this one back.
  defualtTarget = details.target;

  if (currentStateName.empty()) {
    if (!cameraStates.empty() && cameraStates.front()) {
      currentStateName = cameraStates.front()->m_StateName;
    } else {
      engine::log::Error("CameraController on '" + name() +
                         "' has no first camera state; the camera holds still");
      return;
    }
  }
  // LoadState calls back before it returns, or not at all for an unknown id, so currentState can
  // be tested right after it.
  LoadState(currentStateName, [this](const MVVM::StatePtr& state) { Entry(state); });
  if (!currentState)
    engine::log::Error("CameraController on '" + name() + "': start state '" + currentStateName +
                       "' is not one of its camera states; the camera holds still");
}

void CameraController::OnDestroy() {
  anyCamera = nullptr;
  resetToDefaultCamera = nullptr;
}

void CameraController::AnyCamera(std::shared_ptr<CameraState> cameraState, engine::Transform* target) {
  if (target) details.target = target;
  AnyTransition(std::move(cameraState));
}

void CameraController::DefaultCamera() {
  details.target = defualtTarget;
  ExitAnyStates();
}

void CameraController::LoadState(std::string_view id, OnStateLoad onStateLoad) {
  if (!onStateLoad) return;
  if (MVVM::StatePtr state = GetState(id)) onStateLoad(state);
}

void CameraController::Update() {
  // Only the callback that matches updateType gets past its guard, so the rig moves once per
  // chosen step and deltaTime belongs to that step.
  if (updateType != UpdateType::PerFrame) return;
  details.deltaTime = engine::Time::deltaTime();
  UpdateCamera();
}

void CameraController::FixedUpdate() {
  if (updateType != UpdateType::PerFixedStep) return;
  details.deltaTime = engine::Time::fixedDeltaTime();
  UpdateCamera();
}

void CameraController::LateUpdate() {
  if (updateType != UpdateType::PerLateFrame) return;
  details.deltaTime = engine::Time::deltaTime();
  UpdateCamera();
}

void CameraController::UpdateCamera() {
  const MVVM::StatePtr& active = currentAnyState ? currentAnyState : currentState;
  if (!active) return;
  // Must precede StatesExecution, so that the state works with this step's target and deltaTime
  // and not those of its last run.
  if (auto* camera = dynamic_cast<CameraState*>(active.get())) camera->cameraDetails = details;
  StatesExecution();
}

}  // namespace TarnwickUtils::CameraController
