/*
 * Runs one current state, a stack of overlays above it and timed transitions between states. An
 * accepted transition locks the machine, waits in a routine, then swaps the states; a guard object
 * in that routine releases the lock however it ends. Overlays bypass the lock when pushed or
 * popped, but they do not execute while it is held.
 */
#include "game/camera/state_machine.hpp"
#include "engine/core/engine.hpp"

#include <utility>

namespace TarnwickUtils::MVVM {

namespace {

// Unlocks the machine when its transition routine ends in any way: finished, stopped because the
// machine's object was switched off, or failed.
struct TransitingGuard {
  engine::Ref<engine::Component> machine;
  bool* flag;
  const std::uint64_t* currentSerial;
  std::uint64_t serial;
  ~TransitingGuard() {
    // Both pointers lead into the machine, so they are read only while it is alive. The serial
    // test keeps an old routine that is destroyed late from unlocking a newer transition.
    if (machine && *currentSerial == serial) *flag = false;
  }
};

}  // namespace

StatePtr StateMachine::GetState(std::string_view id) const {
  auto it = cachedStates.find(id);
  return it == cachedStates.end() ? nullptr : it->second;
}

void StateMachine::Entry(StatePtr state) {
  // The replaced state gets no Exit call and is not recorded in previousState.
  currentState = std::move(state);
  if (currentState) currentState->Enter();
}

void StateMachine::Transition(TransitionPtr transition) {
  // A request made while locked is dropped, not queued, and its condition is left as it was.
  if (isTransiting_ || !transition) return;
  if (!GetState(transition->toState())) {
    engine::log::Error("StateMachine on '" + name() + "': no state '" + transition->toState() +
                       "' is cached; the transition is dropped and " + DescribeCurrent() + " keeps running");
    transition->SetCondition(false);
    return;
  }
  isTransiting_ = true;
  const std::uint64_t serial = ++transitionSerial_;
  if (StartRoutine(TransitionTo(std::move(transition), serial)) == 0 && transitionSerial_ == serial) {
    // The routine could not start (the machine's object is inactive): nothing is under way.
    isTransiting_ = false;
  }
}

engine::Routine StateMachine::TransitionTo(TransitionPtr transition, std::uint64_t serial) {
  TransitingGuard guard{engine::Ref<engine::Component>(this), &isTransiting_, &transitionSerial_, serial};
  co_await engine::WaitRealSeconds{transition->exitTime()};
  // The cache is public and can change during the wait, so the target is looked up again.
  StatePtr target = GetState(transition->toState());
  if (!target) {
    engine::log::Error("StateMachine on '" + name() + "': state '" + transition->toState() +
                       "' left the cache during the transition; " + DescribeCurrent() + " keeps running");
    co_return;
  }
  MoveToState(std::move(target));
}

void StateMachine::MoveToState(StatePtr target) {
  if (currentState) currentState->Exit();
  previousState = currentState;
  currentState = std::move(target);
  if (currentState) currentState->Enter();
  // Cleared last, so a transition requested from inside Exit or Enter is refused.
  isTransiting_ = false;
}

void StateMachine::AnyTransition(StatePtr state) {
  if (!state) {
    engine::log::Error("StateMachine on '" + name() + "': an empty overlay state was pushed; ignored");
    return;
  }
  currentAnyState = state;
  anyStates.push(state);
  state->Enter();
}

void StateMachine::ExitAnyStates() {
  if (anyStates.empty()) return;
  if (currentAnyState) currentAnyState->Exit();
  anyStates.pop();
  if (!anyStates.empty()) {
    StatePtr next = anyStates.top();
    // AnyTransition pushes the state again, so it must be popped first or it would be stacked
    // twice. With A below B, B exits, A is entered again and the stack holds just A.
    anyStates.pop();
    AnyTransition(std::move(next));
  } else {
    currentAnyState = nullptr;
  }
}

void StateMachine::StatesExecution() {
  if (isTransiting_) return;
  if (currentAnyState) {
    reportedNoState_ = false;
    currentAnyState->Execute();
    return;
  }
  if (!currentState) {
    if (!reportedNoState_)
      engine::log::Error("StateMachine on '" + name() +
                         "' has no state to execute; it idles until one is entered");
    reportedNoState_ = true;
    return;
  }
  reportedNoState_ = false;
  // Taken before Execute, so if that call replaces the state, the name still tells which one ran.
  currentStateName = currentState->stateName();
  currentState->Execute();
}

void StateMachine::Exit(StatePtr state) {
  if (!state) return;
  state->Exit();
  if (state == currentState) {
    currentState = nullptr;
    previousState = std::move(state);
  }
}

std::string StateMachine::DescribeCurrent() const {
  return currentState ? "state '" + currentState->stateName() + "'" : std::string("no state");
}

}  // namespace TarnwickUtils::MVVM
