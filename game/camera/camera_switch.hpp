// Pushes a camera state as an overlay (with an optional new target) while enabled, and goes back
// to the default camera when disabled. With no controller in the scene it does nothing.
#pragma once

#include <memory>

#include "engine/core/game_object.hpp"
#include "game/camera/camera_state.hpp"

namespace TarnwickUtils::CameraController {

class CameraSwitch : public engine::Component {
 public:
  bool autoActive = false;                   // push the overlay when enabled
  engine::Ref<engine::Transform> target;     // optional new target
  std::shared_ptr<CameraState> cameraState;  // the overlay to push

  // Pushes the overlay now; for scene events (buttons, animation events).
  void Active();

  void OnEnable() override;
  // Pops one overlay and restores the default target, whether or not this switch pushed.
  void OnDisable() override;
};

}  // namespace TarnwickUtils::CameraController
