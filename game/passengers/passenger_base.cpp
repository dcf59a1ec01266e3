/*
 * Helpers shared by passengers; each copes with a missing agent or animator by doing nothing.
 */
#include "game/passengers/passenger_base.hpp"

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"

engine::NavAgent* PassengerBase::Agent() {
  // A failed lookup is not remembered, so the next call searches again.
  if (!agent) agent = GetComponent<engine::NavAgent>();
  return agent.Get();
}

void PassengerBase::RestartAgent() {
  if (engine::NavAgent* a = Agent()) {
    a->SetEnabled(false);
    a->SetEnabled(true);
  }
}

void PassengerBase::Trigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}
