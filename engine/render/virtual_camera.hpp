// A virtual camera: a placement the real camera can take - where to stand (its own transform, or
// a follow target plus an offset), where to look (its own rotation, or a look-at target) and a
// lens. The CameraBrain on the real camera picks the live one by priority and blends between them.
//
// While live, the brain updates it each frame (UpdateState): it moves its own transform to the
// pose it computes, so a virtual camera without targets is placed by moving its transform.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"

namespace engine {

// Where a camera stands and looks, and its vertical field of view.
struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

// Interpolates position and field of view linearly and the rotation spherically; t in 0..1.
CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);

// The frame in which the follow offset is given.
enum class FollowSpace : std::uint8_t {
  World,      // offset in world axes
  Target,     // offset turned with the target
  TargetYaw,  // offset turned with the target's heading only (stays level)
};

struct VirtualCameraDesc {
  int priority = 10;
  Ref<Transform> follow{};
  Vec3 followOffset{0.0f, 0.0f, -10.0f};
  FollowSpace followSpace = FollowSpace::World;
  Ref<Transform> lookAt{};
  float fieldOfView = 60.0f;     // vertical, degrees, 1..179
  float positionDamping = 0.0f;  // seconds to close about 99% of a gap; 0 follows at once
  float rotationDamping = 0.0f;
};

class VirtualCamera : public Component {
 public:
  explicit VirtualCamera(VirtualCameraDesc desc = {});

  int priority() const { return desc_.priority; }
  void SetPriority(int p) { desc_.priority = p; }
  // Makes it the most recently activated, so it wins ties of priority.
  void Prioritize();
  std::uint64_t activationStamp() const { return stamp_; }

  Transform* follow() const { return desc_.follow.Get(); }
  void SetFollow(Transform* target) { desc_.follow = target; }
  Vec3 followOffset() const { return desc_.followOffset; }
  void SetFollowOffset(const Vec3& offset) { desc_.followOffset = offset; }
  FollowSpace followSpace() const { return desc_.followSpace; }
  void SetFollowSpace(FollowSpace s) { desc_.followSpace = s; }
  Transform* lookAt() const { return desc_.lookAt.Get(); }
  void SetLookAt(Transform* target) { desc_.lookAt = target; }
  float fieldOfView() const { return desc_.fieldOfView; }
  void SetFieldOfView(float degrees);
  float positionDamping() const { return desc_.positionDamping; }
  float rotationDamping() const { return desc_.rotationDamping; }
  void SetDamping(float position, float rotation);

  // The pose it aims for now, before damping.
  CameraPose DesiredPose() const;
  // Moves its transform towards the desired pose over dt seconds (all the way when snap) and
  // returns the resulting pose.
  CameraPose UpdateState(float dt, bool snap);
  // Its current pose: its transform and lens.
  CameraPose State() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  VirtualCameraDesc desc_;
  std::uint64_t stamp_ = 0;
};

}  // namespace engine
