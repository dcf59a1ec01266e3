/*
 * Keeps a state's outgoing transitions and, on Execute, passes the first one whose condition holds
 * to the machine, so list order is priority. Init has to come before SetTransitions, because
 * preloading the targets needs the machine.
 */
#include "game/camera/base_state.hpp"

#include "engine/core/log.hpp"

namespace TarnwickUtils::MVVM {

void BaseState::SetTransitions(const std::vector<TransitionPtr>& transitions) {
  IStateMachine* machine = stateMachine();
  if (!machine && !transitions.empty())
    engine::log::Warning("BaseState '" + stateName_ +
                         "': transitions set before Init; their targets are not preloaded");
  for (const TransitionPtr& t : transitions)
    if (t && machine) machine->LoadState(t->toState(), {});
  cachedTransitions = transitions;
}

void BaseState::SetTransitionCondition(std::string_view stateName, bool value) {
  for (const TransitionPtr& t : cachedTransitions) {
    if (t && t->toState() == stateName) {
      t->SetCondition(value);
      return;
    }
  }
}

void BaseState::Execute() {
  for (const TransitionPtr& t : cachedTransitions) {
    if (t && t->condition()) {
      // With no machine set, the condition stays true and the same transition is picked again on
      // the next Execute.
      if (IStateMachine* machine = stateMachine()) machine->Transition(t);
      return;
    }
  }
}

}  // namespace TarnwickUtils::MVVM
