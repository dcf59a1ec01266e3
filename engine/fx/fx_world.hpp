// What a renderer reads of the effects, per engine: the enabled trails, particle effects and 3D
// text labels, in the order they were enabled.
//
// Each component joins the list of the engine that was running when it was enabled and leaves it
// when disabled, which always happens before it is freed, so the lists hold only live, enabled
// components. Do not enable or disable effects while walking a list.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"

namespace engine {

class TrailRenderer;
class ParticleSystem;
class TextLabel;

class FxWorld final : public EngineSystem {
 public:
  // The effects of the running engine, created on first use; null when no engine runs.
  static FxWorld* Current();

  const std::vector<TrailRenderer*>& trails() const { return trails_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  const std::vector<TextLabel*>& labels() const { return labels_; }

  // Registration, for the components themselves.
  void Add(TrailRenderer* t) { trails_.push_back(t); }
  void Remove(TrailRenderer* t) { std::erase(trails_, t); }
  void Add(ParticleSystem* p) { particleSystems_.push_back(p); }
  void Remove(ParticleSystem* p) { std::erase(particleSystems_, p); }
  void Add(TextLabel* l) { labels_.push_back(l); }
  void Remove(TextLabel* l) { std::erase(labels_, l); }

 private:
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<TextLabel*> labels_;
};

}  // namespace engine
