#include "game/convoy/align_to_ground.hpp"

#include "engine/physics/physics.hpp"

namespace {

// Below this length the corner polygon has no area to speak of (the points lie on a line).
constexpr float kDegenerateNormal = 0.00001f;

// The ground hit straight below from just above point, or an empty hit (point at the origin).
engine::RaycastHit GroundBelow(const engine::Vec3& point, engine::LayerMask mask) {
  engine::RaycastHit found;
  if (!engine::Physics::Raycast(point + engine::vec3::up, engine::vec3::down, engine::Physics::kInfinity,
                                found, mask))
    found = engine::RaycastHit{};
  return found;
}

}  // namespace

void AlignToGround::Update() {
  if (!OnDemand) AlignGround();
}

void AlignToGround::AlignGround() {
  if (!backLeft || !backRight || !frontLeft || !frontRight) {
    if (!warnedCorners_)
      engine::log::Warning("AlignToGround on " + name() +
                           ": a corner point is not set; the object is not aligned");
    warnedCorners_ = true;
    return;
  }
  lr = GroundBelow(backLeft->position(), groundMask);
  rr = GroundBelow(backRight->position(), groundMask);
  lf = GroundBelow(frontLeft->position(), groundMask);
  rf = GroundBelow(frontRight->position(), groundMask);

  // Twice the area vector of the corner polygon, taken round back-right, back-left, front-left,
  // front-right; it points up for a level square.
  const engine::Vec3 u = engine::vec3::up;
  const engine::Vec3 n = glm::cross(rr.point - u, lr.point - u) + glm::cross(lr.point - u, lf.point - u) +
                         glm::cross(lf.point - u, rf.point - u) + glm::cross(rf.point - u, rr.point - u);
  const float length = glm::length(n);
  upDir = length > kDegenerateNormal ? n / length : engine::vec3::zero;

  // The smallest turn that brings the up axis onto upDir, so the heading is kept. Without a
  // direction the object keeps its rotation.
  engine::Transform& self = transform();
  if (upDir != engine::vec3::zero) {
    const engine::Vec3 currentUp = glm::normalize(self.up());
    self.SetRotation(engine::Quat(currentUp, upDir) * self.rotation());
  }

  hit = engine::RaycastHit{};
  if (engine::Physics::Raycast(self.position(), engine::vec3::down, engine::Physics::kInfinity, hit,
                               groundMask))
    self.SetPosition(hit.point);
  else
    hit = engine::RaycastHit{};
}
