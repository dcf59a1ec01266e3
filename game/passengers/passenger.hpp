// The concrete passenger: follows its target every frame while walking, and boards when it meets
// the bus (a collider tagged "Player"): it takes the next free seat of the scene's seat list,
// sits down, and smiles 0.2 s later.
#pragma once

#include "game/passengers/passenger_base.hpp"

namespace engine {
class Collider;
}

class Passenger : public PassengerBase {
 public:
  void ActivateAgent(engine::Transform* target) override;
  void SitOnBus() override;
  void Reset() override;
  // Calls SitOnBus when given Walk.
  void Move(PassengerState stateOfAI);

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Board(engine::Collider& bus);
  engine::Routine SmileAfterSitting(engine::Ref<engine::Transform> over);
};
