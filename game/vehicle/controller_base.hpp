// What the bus controller and the character controller share: an ordered list of behaviours with
// one exclusive current behaviour (and optional additive ones), a health record and an effect
// container.
#pragma once

#include <memory>
#include <vector>

#include "game/vehicle/character_behaviour.hpp"
#include "game/vehicle/health_system.hpp"
#include "game/vehicle/interaction.hpp"
#include "game/vehicle/tarnwick_behaviour.hpp"

namespace Kestrova::CharacterController3 {

class ControllerBase : public TarnwickUtils::TarnwickBehaviour,
                       public InteractSyetem::IEffectContainer,
                       public HealthSystem::IDamageable {
 public:
  std::vector<std::shared_ptr<CharacterBehaviour>> behaviours;  // authored; 0 runs first
  HealthSystem::HealthSystem healthSystem;                      // authored with the controller
  std::unique_ptr<InteractSyetem::IEffectContainer> effectContainer;
  int currentBehaviour = 0;

  // Attaches every behaviour in order and creates the effect container.
  void OnCreate() override;

  void StopAllBehaviours();
  // Switches the current behaviour off and behaviorIndex on; the index must exist.
  void RunBehaviour(int behaviorIndex);
  // Switches one more behaviour on, leaving the current one as it is.
  void RunAdditiveBehaviour(int behaviorIndex);

  void AddEffect(const std::string& id, std::shared_ptr<InteractSyetem::IEffect> effect) override {
    effectContainer->AddEffect(id, std::move(effect));
  }
  void EmitEffect(const InteractSyetem::IEffector& effect) override { effectContainer->EmitEffect(effect); }
  void EmitEffect(const std::string& effectId) override { effectContainer->EmitEffect(effectId); }

  bool IsDestroyed() const override { return isDestroyed_; }
  void SetIsDestroyed(bool destroyed) override { isDestroyed_ = destroyed; }
  void Damage(float damageAmount, engine::Vec3 hitPoint) override {
    healthSystem.TakeDamage(damageAmount, hitPoint);
  }
  void DestroyObject() override { healthSystem.Death(); }

 protected:
  CharacterBehaviour& At(int index);

 private:
  bool isDestroyed_ = false;
};

}  // namespace Kestrova::CharacterController3
