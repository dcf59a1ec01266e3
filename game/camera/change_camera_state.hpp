// A trigger volume along the track: when a collider tagged "Player" enters, it fires the trigger
// for targetCameraState on the camera-rig animator of the scene registry, which switches the
// level's virtual cameras: coasterLoop "Round", Running "Runner", EndPointsRevrse "End"; any
// other value fires nothing. It fires again on every entry.
#pragma once

#include "engine/core/component.hpp"
#include "game/camera/smooth_camera.hpp"

// The rig trigger a camera state fires, or null for the states that fire none.
const char* CameraRigTrigger(CameraStates state);

class ChangeCameraState : public engine::Component {
 public:
  CameraStates targetCameraState = CameraStates::MainMenu;
  engine::Ref<SmoothCamera> camera;  // set in the scene; not read

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool reportedNoRig_ = false;
};
