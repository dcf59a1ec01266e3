/*
 * Turns and places transforms one frame step at a time. The easing functions build a goal rotation
 * and slerp toward it from the present one, so repeated calls close a share of the remaining angle
 * each time. The spinning functions read the local angle back, advance it and rebuild the whole
 * local rotation. Nothing is stored between calls: progress lives in the transform itself.
 */
#include "game/camera/utility_transform.hpp"

#include <cmath>

#include "engine/core/time.hpp"

namespace Utility {

namespace {

// The direction with the component named by axis dropped.
engine::Vec3 Flatten(engine::Vec3 d, Axis axis) {
  switch (axis) {
    case Axis::X:
      d.x = 0.0f;
      break;
    case Axis::Y:
      d.y = 0.0f;
      break;
    case Axis::Z:
      d.z = 0.0f;
      break;
  }
  return d;
}

// As a slerp factor, speed 5 at a 0.02 second frame covers a tenth of the remaining angle; for the
// spin the same product is in degrees.
float Step(float speed) { return engine::Time::deltaTime() * speed; }

bool Known(Axis axis) { return axis == Axis::X || axis == Axis::Y || axis == Axis::Z; }

// The local angle about axis advanced by the frame step, modulo 360 with the dividend's sign.
float Advanced(const engine::Transform& trans, float speed, Axis axis) {
  const float angle = trans.localEulerAngles()[static_cast<int>(axis)];
  return std::fmod(angle + Step(speed), 360.0f);
}

}  // namespace

void LookAt(engine::Transform& trans, const engine::Transform& target, engine::Vec3 offset, float speed,
            Axis axis) {
  const engine::Vec3 d = Flatten(target.position() - trans.position(), axis);
  // Tested after flattening, so with Axis::Y a target straight above or below also leaves the
  // rotation alone.
  if (engine::SqrMagnitude(d) < 1e-10f) return;
  const engine::Quat goal = engine::LookRotation(d, engine::vec3::up) * engine::Euler(offset);
  trans.SetRotation(engine::Slerp(trans.rotation(), goal, Step(speed)));
}

void LookAt(engine::Transform& trans, engine::Vec3 target, float speed, Axis axis) {
  const engine::Vec3 d = Flatten(target - trans.position(), axis);
  trans.SetRotation(engine::Slerp(trans.rotation(), engine::LookRotation(d), Step(speed)));
}

void LookAt(engine::Transform& trans, engine::Quat target, float speed) {
  trans.SetRotation(engine::Slerp(trans.rotation(), target, Step(speed)));
}

void FollowRotation(engine::Transform& trans, const engine::Transform& target, engine::Vec3 offset,
                    float speed) {
  // Multiplying on the right applies the offset in the target's own axes, not the world's.
  const engine::Quat goal = target.rotation() * engine::Euler(offset);
  trans.SetRotation(engine::Slerp(trans.rotation(), goal, Step(speed)));
}

void ObjectRotator(engine::Transform& trans, float speed, Axis axis, engine::Vec3 offset) {
  // The axis value indexes the angle vector in Advanced, so unknown values must be turned away
  // first.
  if (!Known(axis)) return;
  const float s = Advanced(trans, speed, axis);
  switch (axis) {
    case Axis::X:
      offset.x += s;
      break;
    case Axis::Y:
      // The sum becomes the angle read by the next call, so offset.y counts again every time: from
      // 30 with a step of 2 and an offset of 10, the angle goes to 42, then 54.
      offset.y += s;
      break;
    case Axis::Z:
      offset.z = s;
      break;
  }
  trans.SetLocalRotation(engine::Euler(offset));
}

void ObjectRotator(engine::Transform& trans, float speed, Axis axis) {
  if (!Known(axis)) return;
  engine::Vec3 angles = trans.localEulerAngles();
  angles[static_cast<int>(axis)] = Advanced(trans, speed, axis);
  trans.SetLocalRotation(engine::Euler(angles));
}

void FollowAnchoredPosition(engine::RectTransform& edgeRect, float fillAmount,
                            const engine::RectTransform& fillAmountImage, float endMargin, Axis axis) {
  engine::Transform& edge = edgeRect.transform();
  const engine::Vec3 current = edge.localPosition();
  const engine::Rect bar = fillAmountImage.rect();
  switch (axis) {
    case Axis::X:
      // A bar 200 wide, half filled, with a margin of 10 puts the edge at 90. fillAmount is not
      // clamped here.
      edge.SetLocalPosition({bar.width * fillAmount - endMargin, current.y, 0.0f});
      break;
    case Axis::Y:
      edge.SetLocalPosition({current.x, bar.height * fillAmount - endMargin, 0.0f});
      break;
    case Axis::Z:
      break;
  }
}

}  // namespace Utility
