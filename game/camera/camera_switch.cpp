/*
 * Passes enabling and disabling on to the controller's static callbacks, testing each first
 * because calling an empty std::function throws.
 */
#include "game/camera/camera_switch.hpp"

#include "game/camera/camera_controller.hpp"

namespace TarnwickUtils::CameraController {

void CameraSwitch::Active() {
  if (CameraController::anyCamera) CameraController::anyCamera(cameraState, target.Get());
}

void CameraSwitch::OnEnable() {
  if (autoActive) Active();
}

void CameraSwitch::OnDisable() {
  if (CameraController::resetToDefaultCamera) CameraController::resetToDefaultCamera();
}

}  // namespace TarnwickUtils::CameraController
