// Shows the wind effect exactly while the vehicle runs at a speed of at least 14.
#pragma once

#include "engine/core/game_object.hpp"

class ParticleManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> windParticle;

  void Update() override;
};
