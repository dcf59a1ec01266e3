// A health record with death, damage, heal and revive events, held by each controller.
#pragma once

#include "engine/core/event.hpp"
#include "engine/math/math.hpp"

namespace Kestrova::HealthSystem {

class IHealthSystem {
 public:
  virtual ~IHealthSystem() = default;
  virtual float maximumHealth() const = 0;
  virtual float currentHealth() const = 0;
  virtual bool isAlive() const = 0;
  virtual void SetIsAlive(bool alive) = 0;
  virtual engine::Event<>& OnDeath() = 0;
  virtual engine::Event<float, engine::Vec3>& OnTakeDamage() = 0;
  virtual engine::Event<float>& OnHealDamage() = 0;
  virtual engine::Event<>& OnRevive() = 0;
  virtual void TakeDamage(float damageAmount, engine::Vec3 hitPoint) = 0;
  virtual void HealDamage(float amount) = 0;
  virtual void Revive() = 0;
  virtual void Death() = 0;
};

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual bool IsDestroyed() const = 0;
  virtual void SetIsDestroyed(bool destroyed) = 0;
  virtual void Damage(float damageAmount, engine::Vec3 hitPoint) = 0;
  virtual void DestroyObject() = 0;
};

class HealthSystem : public IHealthSystem {
 public:
  float m_MaxHealth = 100.0f;  // authored with the controller

  HealthSystem() = default;
  explicit HealthSystem(float maxHealth) : m_MaxHealth(maxHealth), currentHealth_(maxHealth) {}

  float maximumHealth() const override { return m_MaxHealth; }
  float currentHealth() const override { return currentHealth_; }
  bool isAlive() const override { return isAlive_; }
  void SetIsAlive(bool alive) override { isAlive_ = alive; }
  engine::Event<>& OnDeath() override { return onDeath_; }
  engine::Event<float, engine::Vec3>& OnTakeDamage() override { return onTakeDamage_; }
  engine::Event<float>& OnHealDamage() override { return onHealDamage_; }
  engine::Event<>& OnRevive() override { return onRevive_; }

  // Nothing when dead. Health may go below zero; at or below zero the record dies (OnDeath), and
  // OnTakeDamage follows, the killing blow included.
  void TakeDamage(float damageAmount, engine::Vec3 hitPoint) override;
  // Nothing when dead. Raises OnHealDamage first, then heals up to the maximum.
  void HealDamage(float amount) override;
  // Back to full health and alive, dead or not; raises OnRevive.
  void Revive() override;
  // When alive: health 0, not alive, OnDeath.
  void Death() override;

 private:
  float currentHealth_ = 100.0f;
  bool isAlive_ = true;
  engine::Event<> onDeath_;
  engine::Event<float, engine::Vec3> onTakeDamage_;
  engine::Event<float> onHealDamage_;
  engine::Event<> onRevive_;
};

}  // namespace Kestrova::HealthSystem
