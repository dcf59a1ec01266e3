#include "engine/physics/rigidbody.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

float Rigidbody::SafeMass() const {
  if (mass > 0.0f) return mass;
  if (!massWarned_) {
    massWarned_ = true;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", mass);
    log::Warning("Rigidbody on '" + name() + "': mass " + buf + " is not above 0; using 1");
  }
  return 1.0f;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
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

void Rigidbody::Sleep() {
  sleeping_ = true;
  sleptResting_ = false;
  velocity = vec3::zero;
  angularVelocity = vec3::zero;
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  stillTime_ = 0.0f;
}

void Rigidbody::OnEnable() {
  hasLastPosition_ = false;
  Engine::Get().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (auto* world = Engine::Get().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

Rigidbody::~Rigidbody() {
  if (slot_ < 0) return;
  if (Engine* e = Engine::Current())
    if (auto* world = e->FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace engine
