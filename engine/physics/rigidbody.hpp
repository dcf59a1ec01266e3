// Rigid bodies: what makes colliders move under physics and what lets them send messages.
// A kinematic body is moved by its owner (MovePosition or its Transform) and pushes dynamic
// ones; a dynamic body falls under gravity, keeps its velocity and is pushed out of solid
// colliders. The body moves every collider on its object and on its descendants.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/id_pool.hpp"

namespace engine {

class PhysicsWorld;
class BodyStepper;

enum class ForceMode {
  Force,           // mass-dependent, spread over the step
  Acceleration,    // ignores mass, spread over the step
  Impulse,         // mass-dependent, at once
  VelocityChange,  // ignores mass, at once
};

class Rigidbody final : public Component {
  // What every step reads of a kinematic body sits at the front, on one cache line with the
  // fields after it.
  bool moveToPosition_ = false, moveToRotation_ = false;
  bool forced_ = false;  // a force or torque waits for the next step
  PoolId id_;            // in the physics world while registered

 public:
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;  // dynamic bodies only: contacts never turn it
  // Where its mass is centred, in its object's local space: the point it turns about, which
  // gravity pulls at and whose velocity `velocity` is. The Transform's origin by default.
  Vec3 centerOfMass{0.0f};
  float mass = 1.0f;            // above 0
  float drag = 0.0f;            // linear damping per second
  float angularDrag = 0.05f;
  Vec3 velocity{0.0f};         // world units per second
  Vec3 angularVelocity{0.0f};  // world axis times radians per second

  // Applied at the next physics step; kinematic bodies ignore forces.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // The body is at this world position (rotation) after the next physics step. A kinematic
  // body's move counts as its velocity for what it pushes; a dynamic body is placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  Vec3 position() const;
  Quat rotation() const;
  // centerOfMass in the world.
  Vec3 worldCenterOfMass() const;

  // A sleeping body is not moved until something wakes it: a force, a move, a velocity set
  // from outside, an awake body touching it or the loss of what it rests on. Bodies joined by
  // ball joints or touching each other fall asleep together and wake together.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const { return sleeping_; }

  // How easily torques and off-centre pushes turn the body: the scalar inverse inertia the
  // physics uses, that of a solid box the size of its colliders' world bounds (freezeRotation
  // aside). Updated every physics step; before the body's first step it is worked out from its
  // colliders as they are now.
  float inverseInertia() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

  // Bumped whenever any body starts or stops taking part: colliders' cached bodies compare it.
  static std::uint64_t AttachmentClock() { return attachmentClock_; }

 private:
  friend class PhysicsWorld;
  friend class BodyStepper;
  inline static std::uint64_t attachmentClock_ = 0;
  float SafeMass() const;
  static float InverseInertiaOf(float mass, const Vec3& extents);

  Vec3 acceleration_{0.0f}, velocityChange_{0.0f};
  Vec3 torque_{0.0f}, angularImpulse_{0.0f}, angularAcceleration_{0.0f}, angularVelocityChange_{0.0f};
  Vec3 targetPosition_{0.0f};
  Quat targetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool sleeping_ = false;
  bool sleptResting_ = false;  // fell asleep on something: wakes when that goes
  float stillTime_ = 0.0f;
  float inverseInertia_ = 1.0f;
  bool hasInertia_ = false;  // inverseInertia_ was set by a physics step
  mutable bool massWarned_ = false;
};

}  // namespace engine
