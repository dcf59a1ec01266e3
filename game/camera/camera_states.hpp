// The three camera states that come with the rig. Every field is authored with the asset.
//   FollowAxis    follows the target along the flagged world axes only, turning to a fixed angle.
//   LookAtCamera  only turns the camera to a fixed world angle.
//   SimpleFollow  closes in on the point one unit short of the target, optionally turning with it.
#pragma once

#include "engine/math/math.hpp"
#include "game/camera/axis_mask.hpp"
#include "game/camera/camera_state.hpp"

namespace TarnwickUtils::CameraController {

class FollowAxis : public CameraState {
 public:
  engine::Vec3 posOffset{0.0f};   // the pivot's local position to ease to
  engine::Vec3 lookOffset{0.0f};  // Euler degrees of the world rotation to turn to
  float followSpeed = 5.0f;
  float lookSpeed = 5.0f;
  AxisMask axis{};  // none: the camera stays where it is

 protected:
  void UpdateCamera(engine::Transform* camera, engine::Transform* pivot, engine::Transform* target,
                    float deltaTime) override;
};

class LookAtCamera : public CameraState {
 public:
  engine::Vec3 lookOffset{0.0f};
  float lookSpeed = 5.0f;

 protected:
  void UpdateCamera(engine::Transform* camera, engine::Transform* pivot, engine::Transform* target,
                    float deltaTime) override;
};

class SimpleFollow : public CameraState {
 public:
  bool canUseRotation = false;
  engine::Vec3 posOffset{0.0f};
  engine::Vec3 lookOffset{0.0f};
  float followSpeed = 5.0f;
  float lookSpeed = 5.0f;
  engine::Vec3 dir{0.0f};  // working value: unit line of sight from the camera to the target

 protected:
  void UpdateCamera(engine::Transform* camera, engine::Transform* pivot, engine::Transform* target,
                    float deltaTime) override;
};

}  // namespace TarnwickUtils::CameraController
