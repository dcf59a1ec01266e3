// Scene objects that emit their id into the effect container of the controller that touches them.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "game/vehicle/interaction.hpp"

namespace Kestrova::InteractSyetem {

class EffectorBase : public engine::Component, public IEffector {
 public:
  std::string id;  // authored

  const std::string& Id() const override { return id; }
  engine::Vec3 effectPoint() const override { return effectPoint_; }
  // Records where other is, then emits this effector's id into the container.
  virtual void OnEffect(engine::Collider& other, IEffectContainer& container);

 protected:
  // Finds a container on other's object or its ancestors and calls OnEffect; nothing without one.
  void Fire(engine::Collider& other);
  engine::Vec3 effectPoint_{0.0f};
};

// Fires every time a collider enters its trigger volume (unless `triggered` is set).
class TriggerEffector : public EffectorBase {
 public:
  bool triggered = false;
  void OnTriggerEnter(engine::Collider& other) override {
    if (!triggered) Fire(other);
  }
};

// Fires every time a collision with it begins (unless `triggered` is set).
class CollideEffector : public EffectorBase {
 public:
  bool triggered = false;
  void OnCollisionEnter(engine::Collider& other) override {
    if (!triggered) Fire(other);
  }
};

// A trigger effector that fires once, then switches its own object off.
class Collectable : public TriggerEffector {
 public:
  void OnEffect(engine::Collider& other, IEffectContainer& container) override;
};

}  // namespace Kestrova::InteractSyetem
