/*
 * Changes health and the alive flag and raises the matching events. Both are set before the death
 * and revive events, so those handlers read the new state.
 */
#include "game/vehicle/health_system.hpp"

namespace Kestrova::HealthSystem {

void HealthSystem::TakeDamage(float damageAmount, engine::Vec3 hitPoint) {
  if (!isAlive_) return;
  currentHealth_ -= damageAmount;
  if (currentHealth_ <= 0.0f) {
    isAlive_ = false;
    onDeath_.Raise();
  }
  onTakeDamage_.Raise(damageAmount, hitPoint);
}

void HealthSystem::HealDamage(float amount) {
  if (!isAlive_) return;
  // Passes the requested amount, not the capped gain: healing 30 from 90 of 100 raises 30 and ends
  // at 100.
  onHealDamage_.Raise(amount);
  currentHealth_ = currentHealth_ + amount >= m_MaxHealth ? m_MaxHealth : currentHealth_ + amount;
}

void HealthSystem::Revive() {
  isAlive_ = true;
  currentHealth_ = m_MaxHealth;
  onRevive_.Raise();
}

void HealthSystem::Death() {
  if (!isAlive_) return;
  currentHealth_ = 0.0f;
  isAlive_ = false;
  onDeath_.Raise();
}

}  // namespace Kestrova::HealthSystem
