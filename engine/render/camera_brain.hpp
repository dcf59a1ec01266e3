// The brain on the real camera: each frame (LateUpdate) it takes the live virtual camera - the
// enabled one of highest priority, ties going to the most recently activated - and places its own
// transform and its Camera's field of view there. When the live camera changes it blends from the
// previous one to the new one over the blend for that pair (the default blend unless a custom one
// matches); a blend starts with weight 0 in the frame of the change and advances by each later
// frame's step. When the previous camera is gone (destroyed, or there was a gap with no live
// camera) the blend starts from where the real camera is. The very first camera is cut to. With
// no live camera the real camera stays where it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/virtual_camera.hpp"

namespace engine {

enum class BlendCurve : std::uint8_t { Cut, Linear, EaseInOut };

struct CameraBlend {
  BlendCurve curve = BlendCurve::EaseInOut;
  float time = 2.0f;  // seconds; 0 cuts
  // The weight of the new camera at this fraction (0..1) of the blend.
  float Weight(float fraction) const;
};

struct CameraBrainDesc {
  CameraBlend defaultBlend{};
  bool ignoreTimeScale = false;  // blend and damp on real time
};

class CameraBrain : public Component {
 public:
  explicit CameraBrain(CameraBrainDesc desc = {});

  const CameraBlend& defaultBlend() const { return desc_.defaultBlend; }
  void SetDefaultBlend(const CameraBlend& blend);
  // The blend from the camera named from to the one named to (names of their objects); an empty
  // name matches any camera. Exact pairs win over "any to B", which wins over "A to any".
  void SetCustomBlend(std::string from, std::string to, const CameraBlend& blend);
  CameraBlend BlendBetween(const VirtualCamera* from, const VirtualCamera* to) const;

  // The enabled virtual camera of highest priority (latest activation on ties), or null.
  static VirtualCamera* PickLive();

  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  // The weight of the live camera in the output: 1 when not blending.
  float BlendWeight() const;
  // The pose given to the camera last frame.
  const CameraPose& OutputPose() const { return output_; }

  // What LateUpdate does: pick the live camera and place the camera, dt seconds after the last call.
  void ManualUpdate(float dt);

  void OnCreate() override;
  void LateUpdate() override;

 private:
  struct CustomBlend {
    std::string from, to;
    CameraBlend blend;
  };
  void Apply(const CameraPose& pose);

  CameraBrainDesc desc_;
  std::vector<CustomBlend> custom_;
  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;  // the camera blended from; absent once its snapshot is frozen
  CameraPose fromPose_;      // the from camera's latest pose, frozen when it goes away
  CameraBlend blend_;
  float elapsed_ = 0.0f;
  bool blending_ = false;
  CameraPose output_;
  bool hasOutput_ = false;  // the camera has been placed at least once
};

}  // namespace engine
