/*
 * Places and turns the rig for three camera states, taking its starting angles from the transforms
 * on every call. The two rotators share one spin helper, so their turn continues from whatever
 * local rotation the rig has at that moment. The trailing state likewise damps from the camera's
 * present yaw and height and keeps no history of its own.
 */
#include "game/camera/rotator_cameras.hpp"

#include <cmath>

#include "engine/core/time.hpp"
#include "game/camera/utility_transform.hpp"

namespace {

// The spin shared by both rotators: ease the local x angle, then advance the yaw.
void Spin(engine::Transform& root, float rotateSpeed, float angleLerpSpeed, engine::Vec3 rotateOffset,
          engine::Vec3& offsetLerping, float& xValue, float deltaTime) {
  const float x =
      engine::Lerp(root.localEulerAngles().x, rotateOffset.x, SmoothStepFactor(angleLerpSpeed, deltaTime));
  xValue = x;
  offsetLerping = {x, rotateOffset.y, rotateOffset.z};
  // ObjectRotator adds the present local yaw and its own frame step to the y given here. With a
  // yaw of 90, a step of 0.5 and rotateOffset.y at 0, the new yaw is 90.5.
  Utility::ObjectRotator(root, rotateSpeed, Utility::Axis::Y, offsetLerping);
}

// b - a wrapped into 0..360, then into -180..180: the shorter way round.
float ShorterLerpAngle(float a, float b, float t) {
  float delta = b - a;
  // From 350 to 10 the difference is -340, which wraps to 20; from 10 to 350 it is 340, which the
  // next line turns into -20.
  delta -= std::floor(delta / 360.0f) * 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return a + delta * engine::Clamp01(t);
}

}  // namespace

void FollowRotatorCamera::UpdateCamera(engine::Transform* target, engine::Transform& camera,
                                       engine::Transform* pivot, float deltaTime) {
  if (!HasTargetAndPivot("FollowRotatorCamera", target, pivot)) return;
  const float follow = SmoothStepFactor(followSpeed, deltaTime);
  EasePivot(*pivot, follow);
  camera.SetPosition(engine::Lerp(camera.position(), target->position(), follow));
  Spin(camera, rotateSpeed, angleLerpSpeed, rotateOffset, offsetLerping, xValue, deltaTime);
  UpdateFOV(camera);
}

void RotatorCamera::UpdateCamera(engine::Transform*, engine::Transform& camera, engine::Transform*,
                                 float deltaTime) {
  Spin(camera, rotateSpeed, angleLerpSpeed, rotateOffset, offsetLerping, xValue, deltaTime);
  UpdateFOV(camera);
}

void SmoothCameraRotate::UpdateCamera(engine::Transform* target, engine::Transform& camera,
                                      engine::Transform*, float) {
  if (!target) return;
  const float step = engine::Time::deltaTime();
  const float yaw = ShorterLerpAngle(camera.eulerAngles().y, target->eulerAngles().y,
                                     engine::Clamp01(rotationDamping * step));
  const float wantedHeight = target->position().y + height;
  const float damped = engine::Lerp(camera.position().y, wantedHeight, engine::Clamp01(heightDamping * step));
  engine::Vec3 position =
      target->position() - (engine::Euler(0.0f, yaw, 0.0f) * engine::vec3::forward) * distance;
  // The yaw-only offset is level, so the damped height has to be put in separately, before LookAt
  // aims from the new position.
  position.y = damped;
  camera.SetPosition(position);
  camera.LookAt(*target);
}
