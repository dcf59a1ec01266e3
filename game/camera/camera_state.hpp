// The camera rig's states: data assets that move and turn the camera in UpdateCamera and fire
// their own transitions. Transitions are shared CameraTransition assets; leaving a state clears
// all their conditions, and that persists for later visits.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/camera/camera_data.hpp"
#include "game/camera/machine_link.hpp"
#include "game/camera/state_interfaces.hpp"
#include "game/camera/transition.hpp"

namespace TarnwickUtils::CameraController {

class CameraState : public MVVM::IState {
 public:
  using CameraTransitionPtr = std::shared_ptr<MVVM::CameraTransition>;

  std::string m_StateName;
  std::vector<CameraTransitionPtr> transitions;
  CameraData cameraDetails;  // copied in by the controller before each execution

  const std::string& stateName() const override { return m_StateName; }
  MVVM::IStateMachine* stateMachine() const override { return stateMachine_.Get(); }
  void Init(MVVM::IStateMachine* stateMachine) override { stateMachine_.Set(stateMachine); }
  // Camera states take only camera transitions: this form does nothing.
  void SetTransitions(const std::vector<MVVM::TransitionPtr>&) override {}
  void SetTransitions(std::vector<CameraTransitionPtr> newTransitions) {
    transitions = std::move(newTransitions);
  }
  // The state's own transition objects.
  std::vector<MVVM::TransitionPtr> GetTransitions() const override;
  // Sets the condition of every transition to stateName.
  void SetTransitionCondition(std::string_view stateName, bool value) override;
  // Fires the first transition whose condition holds, then updates the camera in any case.
  void Execute() override;
  void Enter() override {}
  void Exit() override;

 protected:
  // Moves and turns the camera; transforms may be null when the scene left them unset.
  virtual void UpdateCamera(engine::Transform* camera, engine::Transform* pivot, engine::Transform* target,
                            float deltaTime) = 0;
  struct Needed {
    const char* what;
    const engine::Transform* transform;
  };
  // Logs once per state when a transform the state needs is missing; returns whether all are there.
  bool Require(std::initializer_list<Needed> needs);

 private:
  MVVM::MachineLink stateMachine_;
  bool reportedMissing_ = false;
};

// c(s) of the camera updates: a speed times the time step, clamped to 0..1.
float StepFactor(float speed, float deltaTime);

}  // namespace TarnwickUtils::CameraController
