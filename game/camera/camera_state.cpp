/*
 * Handles transitions and missing transforms for the rig's camera states. Execute offers one ready
 * transition to the machine, then moves the camera with the cameraDetails it was given beforehand.
 */
#include "game/camera/camera_state.hpp"

#include "engine/core/log.hpp"
#include "engine/math/math.hpp"

namespace TarnwickUtils::CameraController {

std::vector<MVVM::TransitionPtr> CameraState::GetTransitions() const {
  // A new list of base pointers: editing it leaves transitions alone, but the transition objects
  // themselves are shared.
  return {transitions.begin(), transitions.end()};
}

void CameraState::SetTransitionCondition(std::string_view stateName, bool value) {
  for (const CameraTransitionPtr& t : transitions)
    if (t && t->toState() == stateName) t->SetCondition(value);
}

void CameraState::Execute() {
  for (const CameraTransitionPtr& t : transitions) {
    if (t && t->condition()) {
      if (MVVM::IStateMachine* machine = stateMachine()) machine->Transition(t);
      // Leaves the loop, not the method, so the camera still moves in the step that fires a
      // transition.
      break;
    }
  }
  UpdateCamera(cameraDetails.camera.Get(), cameraDetails.pivot.Get(), cameraDetails.target.Get(),
               cameraDetails.deltaTime);
}

void CameraState::Exit() {
  // A condition left true would fire in the first Execute after this state is entered again.
  for (const CameraTransitionPtr& t : transitions)
    if (t) t->SetCondition(false);
}

bool CameraState::Require(std::initializer_list<Needed> needs) {
  std::string missing;
  for (const Needed& n : needs)
    if (!n.transform) missing += std::string(" ") + n.what;
  if (missing.empty()) {
    // Clearing the flag lets a transform that goes missing again later be logged again.
    reportedMissing_ = false;
    return true;
  }
  if (!reportedMissing_)
    engine::log::Error("camera state '" + m_StateName + "' has no" + missing + "; the camera holds still");
  reportedMissing_ = true;
  return false;
}

// Speed 5 with a 0.02 s step gives 0.1; from 0.2 s upward the result is 1 and the goal is reached
// in one step.
float StepFactor(float speed, float deltaTime) { return engine::Clamp01(speed * deltaTime); }

}  // namespace TarnwickUtils::CameraController
