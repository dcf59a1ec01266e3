// What the renderer reads each frame, per engine: the enabled cameras, mesh renderers and
// virtual cameras (in the order they were enabled) and the render settings.
//
// Components register themselves when enabled and leave when disabled (which always happens
// before they are freed), so the lists hold only live, enabled components. The lists are not
// changed while the renderer walks them unless a hook it calls enables or disables components.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/render/render_settings.hpp"

namespace engine {

class Camera;
class MeshRenderer;
class VirtualCamera;

class RenderWorld : public EngineSystem {
 public:
  // The render world of the running engine, created on first use; null when no engine runs.
  static RenderWorld* Current();

  RenderSettings settings;

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }

  // Registration, for the components themselves.
  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c) { std::erase(cameras_, c); }
  void Add(MeshRenderer* r) { meshRenderers_.push_back(r); }
  void Remove(MeshRenderer* r) { std::erase(meshRenderers_, r); }
  void Add(VirtualCamera* v) { virtualCameras_.push_back(v); }
  void Remove(VirtualCamera* v) { std::erase(virtualCameras_, v); }

  // Increasing stamps that order virtual-camera activations.
  std::uint64_t NextActivationStamp() { return ++activationStamp_; }

 private:
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<VirtualCamera*> virtualCameras_;
  std::uint64_t activationStamp_ = 0;
};

}  // namespace engine
