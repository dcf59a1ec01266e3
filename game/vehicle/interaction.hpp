// The interaction system: effectors touched by a controller emit their id into the controller's
// effect container, which runs the effect registered under that id.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/math/math.hpp"

namespace Kestrova::InteractSyetem {

class IEffect {
 public:
  virtual ~IEffect() = default;
  virtual void Emit() = 0;
};

class IEffector {
 public:
  virtual ~IEffector() = default;
  virtual const std::string& Id() const = 0;
  virtual engine::Vec3 effectPoint() const = 0;
};

class IEffectContainer {
 public:
  virtual ~IEffectContainer() = default;
  virtual void AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) = 0;
  virtual void EmitEffect(const IEffector& effect) = 0;
  virtual void EmitEffect(const std::string& effectId) = 0;
};

class ActionEffect : public IEffect {
 public:
  std::function<void()> task;
  explicit ActionEffect(std::function<void()> t) : task(std::move(t)) {}
  void Emit() override {
    if (task) task();
  }
};

class EffectContainer : public IEffectContainer {
 public:
  std::map<std::string, std::shared_ptr<IEffect>, std::less<>> effectors;

  // Throws std::invalid_argument when the id is taken; the map is left unchanged.
  void AddEffect(const std::string& id, std::shared_ptr<IEffect> effect) override;
  // Runs the effect under the effector's id; an unknown or empty entry does nothing.
  void EmitEffect(const IEffector& effect) override { EmitEffect(effect.Id()); }
  void EmitEffect(const std::string& effectId) override;
};

}  // namespace Kestrova::InteractSyetem
