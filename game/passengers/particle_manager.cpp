/*
 * Polls the vehicle's speed and switches the wind object when the threshold is crossed.
 */
#include "game/passengers/particle_manager.hpp"

#include "game/passengers/vehicle_speed.hpp"

namespace {
constexpr float kWindSpeed = 14.0f;
}

void ParticleManager::Update() {
  if (!windParticle) return;
  const bool windy = holdline::VehicleSpeed() >= kWindSpeed;
  // Acts on a change only, not on each frame.
  if (windParticle->activeSelf() != windy) windParticle->SetActive(windy);
}
