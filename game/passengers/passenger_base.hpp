// The passenger of a bus stop: walks over the walkable ground to a target (the bus's front gate,
// a spawn point), sits down in the bus, and is set down again at a drop station. Stations and the
// seat list talk to passengers only through this base.
#pragma once

#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "game/passengers/passenger_kinds.hpp"

namespace engine {
class Animator;
class NavAgent;
}  // namespace engine

class PassengerBase : public engine::Component {
 public:
  bool canWalk = false;   // walks towards target every frame
  bool isEnterd = false;  // sent to a bus and not seated yet
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::NavAgent> agent;     // set by the template; looked up on the object when not
  engine::Ref<engine::Animator> animator;  // set by the stop that spawns it
  PassengerState passengerState = PassengerState::Idle;
  PassengerType passengerType = PassengerType::FBI;
  // After the passenger took a seat on the bus, for watchers of the run.
  engine::Event<> boarded;

  // Re-aims the agent at target and plays "Walk" while walking.
  virtual void SitOnBus() = 0;
  // Plays the seated pose ("Sit").
  virtual void Reset() = 0;
  // Walks to target from now on (state Walk, canWalk set).
  virtual void ActivateAgent(engine::Transform* target) = 0;

  // The agent, found on the object on first use when the template left it unset; may be null.
  engine::NavAgent* Agent();
  // Disables and re-enables the agent so that it starts afresh from where the object stands.
  void RestartAgent();
  // Fires an animator trigger when there is an animator.
  void Trigger(const char* name);
};
