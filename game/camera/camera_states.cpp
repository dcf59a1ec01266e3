/*
 * Three camera motions that ease toward a goal, each step covering a share of the gap set by a
 * speed and the time step. Require comes first in each, since the transforms are dereferenced
 * straight after it; when one is unset, the whole step is skipped.
 */
#include "game/camera/camera_states.hpp"

#include "engine/core/time.hpp"

namespace TarnwickUtils::CameraController {

void FollowAxis::UpdateCamera(engine::Transform* camera, engine::Transform* pivot, engine::Transform* target,
                              float deltaTime) {
  if (!Require({{"camera", camera}, {"pivot", pivot}, {"target", target}})) return;
  const engine::Vec3 from = camera->position();
  const engine::Vec3 to = target->position();
  // An axis without its flag takes the camera's own coordinate as its goal and so stays put. With
  // X and Z flagged, a camera at (0, 5, 0) and a target at (10, 1, 4) give the goal (10, 5, 4).
  const engine::Vec3 goal{HasFlag(axis, AxisMask::X) ? to.x : from.x,
                          HasFlag(axis, AxisMask::Y) ? to.y : from.y,
                          HasFlag(axis, AxisMask::Z) ? to.z : from.z};
  const float follow = StepFactor(followSpeed, deltaTime);
  pivot->SetLocalPosition(engine::Lerp(pivot->localPosition(), posOffset, follow));
  camera->SetPosition(engine::Lerp(camera->position(), goal, follow));  // read again: the pivot may carry it
  camera->SetRotation(engine::Slerp(camera->rotation(), engine::Euler(lookOffset), lookSpeed * deltaTime));
}

void LookAtCamera::UpdateCamera(engine::Transform* camera, engine::Transform*, engine::Transform*,
                                float deltaTime) {
  // Pivot and target are not needed, so this state also works when the scene leaves them unset.
  if (!Require({{"camera", camera}})) return;
  camera->SetRotation(engine::Slerp(camera->rotation(), engine::Euler(lookOffset), lookSpeed * deltaTime));
}

void SimpleFollow::UpdateCamera(engine::Transform* camera, engine::Transform* pivot,
                                engine::Transform* target, float deltaTime) {
  if (!Require({{"camera", camera}, {"pivot", pivot}, {"target", target}})) return;
  const float follow = StepFactor(followSpeed, deltaTime);
  pivot->SetLocalPosition(engine::Lerp(pivot->localPosition(), posOffset, follow));
  const engine::Vec3 to = target->position();
  // Measured after the pivot step, so if the pivot carries the camera, the line starts from its
  // new place.
  const engine::Vec3 line = to - camera->position();
  const float length = engine::Magnitude(line);
  // At almost no distance there is no usable direction to divide out; a zero dir makes the target
  // itself the goal.
  dir = length > 0.00001f ? line / length : engine::vec3::zero;
  // For a camera at x = 0 and a target at x = 10 the goal is 9, and a factor of 0.1 moves the
  // camera to 0.9. Nearer than one unit, the goal lies behind the camera and it backs away.
  camera->SetPosition(engine::Lerp(camera->position(), to - dir, follow));
  if (canUseRotation) {
    // Multiplied on the right, the offset turns in the target's own frame and follows its heading.
    const engine::Quat goal = target->rotation() * engine::Euler(lookOffset);
    camera->SetRotation(engine::Slerp(camera->rotation(), goal, engine::Time::deltaTime() * lookSpeed));
  }
}

}  // namespace TarnwickUtils::CameraController
