// The follow states of the smooth camera rig. Each eases the pivot to posOffset and the rig root
// toward the target, turns the root its own way, then eases the lens.
//   FollowCamera          yaw-only look at the target, turned by lookOffset
//   FollowCameraPro       one unit short of the target, turning with the target
//   FollowCameraProAxis   along the flagged world axes only, turning to a fixed world angle
//   FollowCameraRotation  onto the target, turning with the target
//   SimpleFollow          onto the target, turning to a fixed world angle
#pragma once

#include <cstdint>

#include "game/camera/base_camera_state.hpp"

class FollowCamera : public BaseCameraState {
 public:
  float followSpeed = 4.0f;
  float lookSpeed = 10.0f;

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};

class FollowCameraPro : public BaseCameraState {
 public:
  float followSpeed = 4.0f;
  float lookSpeed = 10.0f;
  engine::Vec3 dir{0.0f};  // working value: unit line of sight from the root to the target

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};

class FollowCameraProAxis : public BaseCameraState {
 public:
  // Which world axes the root follows the target along.
  enum class AxisMask : std::uint32_t { X = 1, Y = 2, Z = 4 };
  friend constexpr AxisMask operator|(AxisMask a, AxisMask b) {
    return static_cast<AxisMask>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
  }
  static constexpr bool Has(AxisMask mask, AxisMask flag) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(flag)) != 0;
  }

  AxisMask _axis{};  // none: the root stays where it is
  float followSpeed = 4.0f;
  float lookSpeed = 10.0f;

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};

class FollowCameraRotation : public BaseCameraState {
 public:
  float followSpeed = 4.0f;
  float lookSpeed = 10.0f;

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};

// The smooth rig's own simple follow (not the state-machine rig's camera state of that name).
class SimpleFollow : public BaseCameraState {
 public:
  float followSpeed = 4.0f;
  float lookSpeed = 10.0f;

  void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                    float deltaTime) override;
};
