// The generic state machine component. A concrete machine fills `cachedStates` and implements
// LoadState; it calls StatesExecution once per update.
//
// A transition is never immediate: once accepted the machine executes nothing and refuses other
// transitions for the transition's exit time (real seconds, so a paused game still completes it),
// then exits the old state and enters the new one. Overlay states (any-states) stack on top of the
// current state: the top one executes instead of it, and popping returns to the one below.
#pragma once

#include <cstdint>
#include <map>
#include <stack>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "game/camera/state_interfaces.hpp"

namespace TarnwickUtils::MVVM {

class StateMachine : public engine::Component, public IStateMachine {
 public:
  // Id of the state to start in; refreshed with the current state's name on every execution
  // that has no overlay.
  std::string currentStateName;
  std::map<std::string, StatePtr, std::less<>> cachedStates;
  StatePtr currentState;
  StatePtr previousState;
  std::stack<StatePtr, std::vector<StatePtr>> anyStates;
  StatePtr currentAnyState;  // executes instead of currentState while present

  bool isTransiting() const override { return isTransiting_; }
  void LoadState(std::string_view id, OnStateLoad onStateLoad) override = 0;
  StatePtr GetState(std::string_view id) const override;
  // Starts the machine in state (or replaces the current state) without exiting anything.
  void Entry(StatePtr state) override;
  // Accepted unless a transition is under way; a target that is not cached is refused with one
  // log line, and the transition's condition is cleared so it does not fire again at once.
  void Transition(TransitionPtr transition) override;
  // Pushes state as the executing overlay and enters it; the state below is not exited.
  void AnyTransition(StatePtr state) override;
  // Exits and pops the top overlay; the one below it (if any) is entered again.
  void ExitAnyStates() override;
  void StatesExecution() override;
  void Exit(StatePtr state) override;

 private:
  engine::Routine TransitionTo(TransitionPtr transition, std::uint64_t serial);
  void MoveToState(StatePtr target);
  std::string DescribeCurrent() const;

  bool isTransiting_ = false;
  std::uint64_t transitionSerial_ = 0;  // tells a stale transition routine from the running one
  bool reportedNoState_ = false;
};

}  // namespace TarnwickUtils::MVVM
