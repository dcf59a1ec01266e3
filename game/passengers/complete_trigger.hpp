// A trigger at the finish that recognises the vehicle (a collider tagged "Player") and does
// nothing more: the level is completed by the end-point spawner once every rider is off.
#pragma once

#include "engine/core/component.hpp"

class CompleteTrigger : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};
