// The camera rig: the concrete state machine that hands its camera data to the active camera
// state on every update and lets it execute. It works from the scene set-up alone.
//
// The last controller created owns the two static callbacks that CameraSwitch components use to
// push an overlay state and to go back to the default camera; destroying a controller clears them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/camera/camera_data.hpp"
#include "game/camera/camera_state.hpp"
#include "game/camera/state_machine.hpp"

namespace TarnwickUtils::CameraController {

class CameraController : public MVVM::StateMachine {
 public:
  enum class UpdateType { PerFrame = 0, PerFixedStep = 1, PerLateFrame = 2 };

  inline static std::function<void(std::shared_ptr<CameraState>, engine::Transform*)> anyCamera;
  inline static std::function<void()> resetToDefaultCamera;

  CameraData details;  // target, pivot and camera from the scene; deltaTime written every update
  std::vector<std::shared_ptr<CameraState>> cameraStates;  // at least one
  UpdateType updateType = UpdateType::PerFrame;
  engine::Ref<engine::Transform> defualtTarget;  // details.target as it was at start-up

  // Sets a new target when one is given, then pushes cameraState as an overlay.
  void AnyCamera(std::shared_ptr<CameraState> cameraState, engine::Transform* target);
  // Restores the start-up target and pops one overlay.
  void DefaultCamera();
  // Hands the cached state to onStateLoad; an unknown id or no callback does nothing.
  void LoadState(std::string_view id, OnStateLoad onStateLoad) override;

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 protected:
  // Copies the camera data into the executing state and runs the machine; without a state it
  // does nothing.
  virtual void UpdateCamera();
};

}  // namespace TarnwickUtils::CameraController
