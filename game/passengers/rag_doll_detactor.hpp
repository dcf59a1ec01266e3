// Removes its own object when a ragdoll body (tagged "RagDoll") enters its trigger volume or
// begins a collision with it.
#pragma once

#include "engine/core/component.hpp"

class RagDollDetactor : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(engine::Collider& other) override;
};
