// The contracts of the generic state machine: states looked up by id, transitions that name their
// target by id and fire when their condition is switched on, and the machine that runs them.
//
// States and transitions are shared objects (data assets outlive a scene), held by shared_ptr.
// A state keeps a non-owning link to its machine (see MachineLink).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TarnwickUtils::MVVM {

class IState;
class ITransition;
using StatePtr = std::shared_ptr<IState>;
using TransitionPtr = std::shared_ptr<ITransition>;

class ITransition {
 public:
  virtual ~ITransition() = default;
  virtual const std::string& toState() const = 0;  // id of the target state
  virtual bool condition() const = 0;              // switched on by other code to fire it
  virtual void SetCondition(bool value) = 0;
  virtual float exitTime() const = 0;  // real seconds the old state is frozen for
};

class IStateMachine {
 public:
  using OnStateLoad = std::function<void(const StatePtr&)>;

  virtual ~IStateMachine() = default;
  virtual bool isTransiting() const = 0;
  // Resolves id to a state and hands it to onStateLoad (which may be empty).
  virtual void LoadState(std::string_view id, OnStateLoad onStateLoad) = 0;
  // The cached state with this id, or null.
  virtual StatePtr GetState(std::string_view id) const = 0;
  virtual void Entry(StatePtr state) = 0;
  virtual void Transition(TransitionPtr transition) = 0;
  virtual void AnyTransition(StatePtr state) = 0;
  virtual void ExitAnyStates() = 0;
  virtual void StatesExecution() = 0;
  virtual void Exit(StatePtr state) = 0;
};

class IState {
 public:
  virtual ~IState() = default;
  virtual const std::string& stateName() const = 0;
  // The machine given to Init, or null (never initialised, or the machine is gone).
  virtual IStateMachine* stateMachine() const = 0;
  virtual void Init(IStateMachine* stateMachine) = 0;
  virtual void SetTransitions(const std::vector<TransitionPtr>& transitions) = 0;
  virtual std::vector<TransitionPtr> GetTransitions() const = 0;
  virtual void SetTransitionCondition(std::string_view stateName, bool value) = 0;
  virtual void Execute() = 0;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
};

// A state made of sub-states.
class IBlendState {
 public:
  virtual ~IBlendState() = default;
  virtual StatePtr subStates() const = 0;
  virtual void SetSubStates(StatePtr subStates) = 0;
};

}  // namespace TarnwickUtils::MVVM
