// A simple camera rig: a table maps each CameraStates value to a camera-state asset, and every
// update (per frame, per fixed step or after all updates, as chosen) the selected asset moves,
// turns and zooms the rig. The rig root is this component's own object; the pivot is a child
// whose local position carries the positional offset. The state changes only through
// ChangeCamerastate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "game/camera/base_camera_state.hpp"

enum class CameraStates {
  MainMenu = 0,
  Running = 1,
  FinalMomentum = 2,
  Falling = 3,
  Complete = 4,
  Fail = 5,
  coasterLoop = 6,
  smallHills = 7,
  smallHills90 = 8,
  smallHills180 = 9,
  EndPoint180 = 10,
  EndPoints90 = 11,
  EndPointsMinius90 = 12,
  EndPointsRevrse = 13,
};

struct CameraStateInfo {
  std::shared_ptr<BaseCameraState> cameraState;
  CameraStates gameState = CameraStates::MainMenu;
};

class SmoothCamera : public engine::Component {
 public:
  enum class UpdateType { PerFrame = 0, PerFixedStep = 1, PerLateFrame = 2 };

  UpdateType updateType = UpdateType::PerFrame;
  engine::Ref<engine::Transform> pivot;
  bool autoFindPlayer = true;  // find the target by targetTag on the first frame
  std::string targetTag;
  engine::Ref<engine::Transform> target;
  std::vector<CameraStateInfo> cameraStates;     // the table; at least one entry
  std::shared_ptr<BaseCameraState> cameraState;  // the state in use

  // Selects the state for states: the last table entry that matches; none keeps the current one.
  void ChangeCamerastate(CameraStates states);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void OnStateChange(CameraStates value);
  void UpdateCamera(float deltaTime);
};
