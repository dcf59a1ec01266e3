// A plain-object state with the transition handling every state shares; concrete states supply
// Enter and Exit and set their id in `stateName_`.
#pragma once

#include <string>
#include <vector>

#include "game/camera/machine_link.hpp"
#include "game/camera/state_interfaces.hpp"

namespace TarnwickUtils::MVVM {

class BaseState : public IState {
 public:
  BaseState() = default;

  const std::string& stateName() const override { return stateName_; }
  IStateMachine* stateMachine() const override { return stateMachine_.Get(); }
  void Init(IStateMachine* stateMachine) override { stateMachine_.Set(stateMachine); }
  // Asks the machine to resolve every target ahead of use, then keeps a copy of the list.
  void SetTransitions(const std::vector<TransitionPtr>& transitions) override;
  std::vector<TransitionPtr> GetTransitions() const override { return cachedTransitions; }
  // Sets the condition of the first transition to stateName only.
  void SetTransitionCondition(std::string_view stateName, bool value) override;
  // Hands the first transition whose condition holds to the machine.
  void Execute() override;

 protected:
  std::string stateName_;  // never assigned here
  std::vector<TransitionPtr> cachedTransitions;

 private:
  MachineLink stateMachine_;
};

}  // namespace TarnwickUtils::MVVM
