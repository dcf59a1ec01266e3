// The turning states of the smooth camera rig.
//   RotatorCamera        spins the rig root about its local y at rotateSpeed degrees a second,
//                        easing its local x angle to rotateOffset.x; target and pivot unused
//   FollowRotatorCamera  the same spin while following the target
//   SmoothCameraRotate   trails the target at a distance and height, damping its yaw and height,
//                        and looks at it; no pivot and no lens easing
#pragma once

#include "game/camera/base_camera_state.hpp"

class FollowRotatorCamera : public BaseCameraState {
 public:
  float followSpeed = 4.0f;
  float rotateSpeed = 1.0f;  // degrees per second
  float angleLerpSpeed = 10.0f;
  engine::Vec3 rotateOffset{0.0f};
  engine::Vec3 offsetLerping{0.0f};  // working value: the Euler angles handed to the spin
  float xValue = 0.0f;               // working value: the eased local x angle

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};

class RotatorCamera : public BaseCameraState {
 public:
  float rotateSpeed = 1.0f;  // degrees per second
  float angleLerpSpeed = 10.0f;
  engine::Vec3 rotateOffset{0.0f};  // x: the local x angle to ease to; y is added to the yaw every update
  engine::Vec3 offsetLerping{0.0f};
  float xValue = 0.0f;

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};

class SmoothCameraRotate : public BaseCameraState {
 public:
  float distance = 10.0f;  // behind the target, along its damped heading
  float height = 5.0f;     // above the target
  float heightDamping = 2.0f;
  float rotationDamping = 3.0f;

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};
