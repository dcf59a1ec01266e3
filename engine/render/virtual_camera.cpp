/*
 * Computes where a virtual camera wants to be and moves its transform there, damped or at once.
 * UpdateState takes the goal from DesiredPose, which starts from the current State and overrides
 * position and rotation where there are targets. Enabling stamps the camera and lists it in the
 * RenderWorld, so an engine must be running by then.
 */
#include "engine/render/virtual_camera.hpp"

#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_world.hpp"

namespace engine {

namespace {
constexpr float kGapClosed = 4.60517f;  // ln(100): damping time closes 99% of the gap

float DampFactor(float damping, float dt, bool snap) {
  if (snap || damping <= 0.0f) return 1.0f;
  // With damping 1 and dt 0.5 this is 1 - exp(-2.30) = 0.9. Two such steps leave 0.1 * 0.1 = 1% of
  // the gap, just as one step of 1 second does, so the pace does not depend on the frame rate.
  return 1.0f - std::exp(-kGapClosed * std::max(dt, 0.0f) / damping);
}

Quat Heading(const Quat& q) {
  const Vec3 flat = ProjectOnPlane(q * vec3::forward, vec3::up);
  // Looking straight up or down leaves no flat direction to turn to, so the heading falls back to
  // identity.
  return SqrMagnitude(flat) < kEpsilon ? Identity() : LookRotation(flat);
}
}  // namespace

CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
  t = Clamp01(t);
  return {LerpUnclamped(a.position, b.position, t), Slerp(a.rotation, b.rotation, t),
          LerpUnclamped(a.fieldOfView, b.fieldOfView, t)};
}

VirtualCamera::VirtualCamera(VirtualCameraDesc desc) : desc_(std::move(desc)) {}

void VirtualCamera::OnCreate() {
  // The constructor stores the desc unchecked; sending its values through the setters brings them
  // into range.
  SetFieldOfView(desc_.fieldOfView);
  SetDamping(desc_.positionDamping, desc_.rotationDamping);
}

void VirtualCamera::OnEnable() {
  // A fresh stamp on each enable makes a re-enabled camera the latest among equal priorities.
  Prioritize();
  RenderWorld::Current()->Add(this);
}

void VirtualCamera::OnDisable() { RenderWorld::Current()->Remove(this); }

void VirtualCamera::Prioritize() { stamp_ = RenderWorld::Current()->NextActivationStamp(); }

void VirtualCamera::SetFieldOfView(float degrees) {
  // Written as a negated range so that NaN, which fails both comparisons, is caught too: 200
  // becomes 179, NaN or infinity becomes 60.
  if (!(degrees >= 1.0f && degrees <= 179.0f)) {
    const float use = std::isfinite(degrees) ? Clamp(degrees, 1.0f, 179.0f) : 60.0f;
    log::Warning("VirtualCamera on '" + gameObject().name() + "': field of view " + std::to_string(degrees) +
                 " is outside 1..179; using " + std::to_string(use));
    degrees = use;
  }
  desc_.fieldOfView = degrees;
}

void VirtualCamera::SetDamping(float position, float rotation) {
  if (position < 0.0f || rotation < 0.0f) {
    log::Warning("VirtualCamera on '" + gameObject().name() + "': negative damping; using none");
    position = std::max(position, 0.0f);
    rotation = std::max(rotation, 0.0f);
  }
  desc_.positionDamping = position;
  desc_.rotationDamping = rotation;
}

CameraPose VirtualCamera::DesiredPose() const {
  CameraPose pose = State();
  if (const Transform* target = desc_.follow.Get()) {
    Vec3 offset = desc_.followOffset;
    if (desc_.followSpace == FollowSpace::Target) offset = target->rotation() * offset;
    if (desc_.followSpace == FollowSpace::TargetYaw) offset = Heading(target->rotation()) * offset;
    pose.position = target->position() + offset;
  }
  if (const Transform* target = desc_.lookAt.Get()) {
    // Measured from the position after following, so the follow step must come first.
    const Vec3 toTarget = target->position() - pose.position;
    // A target at the camera's own position gives no direction; the current rotation is kept.
    if (SqrMagnitude(toTarget) > kEpsilon) pose.rotation = LookRotation(toTarget);
  }
  return pose;
}

CameraPose VirtualCamera::UpdateState(float dt, bool snap) {
  const CameraPose goal = DesiredPose();
  const CameraPose now = State();
  // Undamped (or snapping) it takes the goal as it is, without interpolating to it.
  const float move = DampFactor(desc_.positionDamping, dt, snap);
  const float turn = DampFactor(desc_.rotationDamping, dt, snap);
  const Vec3 p = move >= 1.0f ? goal.position : LerpUnclamped(now.position, goal.position, move);
  const Quat r = turn >= 1.0f ? goal.rotation : Slerp(now.rotation, goal.rotation, turn);
  transform().SetPositionAndRotation(p, r);
  return State();
}

CameraPose VirtualCamera::State() const {
  return {transform().position(), transform().rotation(), desc_.fieldOfView};
}

}  // namespace engine
