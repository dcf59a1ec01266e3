/*
 * Queues the forces, torques and moves asked of a body between physics steps; these calls write
 * only pending fields and leave velocity and the Transform alone. Each accepted request sets a
 * flag and wakes the body. Enabling registers the body with PhysicsWorld, disabling or destroying
 * takes it out, and all three bump the shared attachment clock.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

float Rigidbody::SafeMass() const {
  // NaN fails this test too, so callers never divide by zero, a negative mass or NaN.
  if (mass > 0.0f) return mass;
  if (!massWarned_) {
    massWarned_ = true;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", mass);
    log::Warning("Rigidbody on '" + name() + "': mass " + buf + " is not above 0; using 1");
  }
  return 1.0f;
}

float Rigidbody::InverseInertiaOf(float mass, const Vec3& extents) {
  // A solid box's inertia, averaged over its three axes, is mass * 2/9 * dot(extents, extents),
  // with extents as half sizes. Mass 1 and extents of 0.5 give 1/6, so the result is 6. The floor
  // keeps the division finite when the extents are zero.
  return 1.0f / std::max(mass * (2.0f / 9.0f) * glm::dot(extents, extents), 1e-6f * mass);
}

float Rigidbody::inverseInertia() const {
  if (hasInertia_) return inverseInertia_;
  std::vector<Collider*> colliders;
  gameObject().GetComponentsInChildren<Collider>(colliders);
  Bounds extent;
  bool any = false;
  for (const Collider* c : colliders) {
    // Colliders that belong to a nested body must not widen this one's box.
    if (!c->isActiveAndEnabled() || c->attachedRigidbody() != this) continue;
    if (any)
      extent.Encapsulate(c->bounds());
    else
      extent = c->bounds();
    any = true;
  }
  return InverseInertiaOf(SafeMass(), any ? extent.extents : Vec3(0.5f));
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  forced_ = true;
  switch (mode) {
    case ForceMode::Force:
      // Only the mass-dependent modes divide: a force of 10 on mass 2 adds 5. Repeated calls add
      // up.
      acceleration_ += force / SafeMass();
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocityChange_ += force / SafeMass();
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += force;
      break;
  }
  WakeUp();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic) return;
  forced_ = true;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      angularVelocityChange_ += torque;
      break;
  }
  WakeUp();
}

void Rigidbody::MovePosition(const Vec3& p) {
  moveToPosition_ = true;
  targetPosition_ = p;
  WakeUp();
}

void Rigidbody::MoveRotation(const Quat& q) {
  moveToRotation_ = true;
  targetRotation_ = glm::normalize(q);
  WakeUp();
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
Vec3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass); }

void Rigidbody::Sleep() {
  sleeping_ = true;
  // Sleep asked for directly is not marked as resting on anything.
  sleptResting_ = false;
  velocity = vec3::zero;
  angularVelocity = vec3::zero;
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  stillTime_ = 0.0f;
}

void Rigidbody::OnEnable() {
  hasInertia_ = false;  // its colliders may have changed while it was off
  ++attachmentClock_;
  Engine::Get().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
  ++attachmentClock_;
  if (auto* world = Engine::Get().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

Rigidbody::~Rigidbody() {
  ++attachmentClock_;
  // Without an id the body is not registered, so there is nothing to take out.
  if (!id_) return;
  if (Engine* e = Engine::Current())
    if (auto* world = e->FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace engine
