/*
 * Five follow states that share one order: check the transforms, ease the pivot, move the root,
 * turn it, ease the lens. The check guards the dereferences that follow, and when it fails the
 * lens is left alone too. Turning comes after moving, so it starts from the root's new position.
 */
#include "game/camera/follow_cameras.hpp"

#include "game/camera/utility_transform.hpp"

void FollowCamera::UpdateCamera(engine::Transform* target, engine::Transform& camera,
                                engine::Transform* pivot, float deltaTime) {
  if (!HasTargetAndPivot("FollowCamera", target, pivot)) return;
  const float follow = SmoothStepFactor(followSpeed, deltaTime);
  EasePivot(*pivot, follow);
  // With followSpeed 4 and a 0.05 s step the factor is 0.2: for a target at x = 10, a root at 0
  // goes to 2 and then to 3.6, a fifth of the remaining gap each time.
  camera.SetPosition(engine::Lerp(camera.position(), target->position(), follow));
  Utility::LookAt(camera, *target, lookOffset, lookSpeed, Utility::Axis::Y);
  UpdateFOV(camera);
}

void FollowCameraPro::UpdateCamera(engine::Transform* target, engine::Transform& camera,
                                   engine::Transform* pivot, float deltaTime) {
  if (!HasTargetAndPivot("FollowCameraPro", target, pivot)) return;
  const float follow = SmoothStepFactor(followSpeed, deltaTime);
  EasePivot(*pivot, follow);
  const engine::Vec3 to = target->position();
  const engine::Vec3 line = to - camera.position();
  const float length = engine::Magnitude(line);
  // With the root practically on the target, dividing by the length would give no meaningful
  // direction; zero makes the target itself the goal.
  dir = length > 0.00001f ? line / length : engine::vec3::zero;
  // A root at x = 6 with the target at 10 heads for 9, and a factor of 0.2 takes it to 6.6. From
  // 9.5 it would move back toward 9.
  camera.SetPosition(engine::Lerp(camera.position(), to - dir, follow));
  Utility::FollowRotation(camera, *target, lookOffset, lookSpeed);
  UpdateFOV(camera);
}

void FollowCameraProAxis::UpdateCamera(engine::Transform* target, engine::Transform& camera,
                                       engine::Transform* pivot, float deltaTime) {
  if (!HasTargetAndPivot("FollowCameraProAxis", target, pivot)) return;
  const float follow = SmoothStepFactor(followSpeed, deltaTime);
  EasePivot(*pivot, follow);
  const engine::Vec3 from = camera.position();
  const engine::Vec3 to = target->position();
  // With only X flagged, a root at (1, 2, 3) and a target at (9, 8, 7) give the goal (9, 2, 3), so
  // Y and Z hold still.
  const engine::Vec3 goal{Has(_axis, AxisMask::X) ? to.x : from.x, Has(_axis, AxisMask::Y) ? to.y : from.y,
                          Has(_axis, AxisMask::Z) ? to.z : from.z};
  camera.SetPosition(engine::Lerp(from, goal, follow));
  // The target's rotation plays no part, so the rig keeps its world angle while the target turns.
  camera.SetRotation(engine::Slerp(camera.rotation(), engine::Euler(lookOffset), lookSpeed * deltaTime));
  UpdateFOV(camera);
}

void FollowCameraRotation::UpdateCamera(engine::Transform* target, engine::Transform& camera,
                                        engine::Transform* pivot, float deltaTime) {
  if (!HasTargetAndPivot("FollowCameraRotation", target, pivot)) return;
  const float follow = SmoothStepFactor(followSpeed, deltaTime);
  EasePivot(*pivot, follow);
  camera.SetPosition(engine::Lerp(camera.position(), target->position(), follow));
  // Takes the target's rotation as it is; lookOffset has no effect in this state.
  camera.SetRotation(engine::Slerp(camera.rotation(), target->rotation(), lookSpeed * deltaTime));
  UpdateFOV(camera);
}

// Moves and turns just as FollowCameraProAxis does with X, Y and Z all flagged, so a change to one
// may be wanted in the other.
void SimpleFollow::UpdateCamera(engine::Transform* target, engine::Transform& camera,
                                engine::Transform* pivot, float deltaTime) {
  if (!HasTargetAndPivot("SimpleFollow", target, pivot)) return;
  const float follow = SmoothStepFactor(followSpeed, deltaTime);
  EasePivot(*pivot, follow);
  camera.SetPosition(engine::Lerp(camera.position(), target->position(), follow));
  camera.SetRotation(engine::Slerp(camera.rotation(), engine::Euler(lookOffset), lookSpeed * deltaTime));
  UpdateFOV(camera);
}
