/*
 * Works out whether the joint holds anything and where its two ends are in the world, and keeps it
 * registered with PhysicsWorld while enabled. Both ends are computed from the current transforms
 * at each call.
 */
#include "engine/physics/ball_joint.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

Rigidbody* BallJoint::body() const {
  for (const auto& c : gameObject().components())
    if (auto* b = ComponentCast<Rigidbody>(c.get()); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

Rigidbody* BallJoint::ConnectedBodyIfAny() const {
  Rigidbody* other = connectedBody.Get();
  return other && other->isActiveAndEnabled() ? other : nullptr;
}

bool BallJoint::IsWorking() const {
  if (!isActiveAndEnabled() || !body()) return false;
  // A token without a usable body means the connected body was lost or switched off, so the joint
  // rests; without a token the other end is a world point.
  const bool wasGivenOne = connectedBody.Token() != nullptr;
  return !wasGivenOne || ConnectedBodyIfAny();
}

Vec3 BallJoint::WorldAnchor() const { return transform().TransformPoint(anchor); }

Vec3 BallJoint::WorldConnectedAnchor() const {
  const Rigidbody* other = ConnectedBodyIfAny();
  return other ? other->transform().TransformPoint(connectedAnchor) : connectedAnchor;
}

float BallJoint::Error() const {
  return IsWorking() ? Distance(WorldAnchor(), WorldConnectedAnchor()) : 0.0f;
}

void BallJoint::OnEnable() {
  // Forgets the impulse from before, so that a joint enabled again does not begin its first solve
  // with an old push.
  impulse_ = Vec3(0.0f);
  Engine::Get().System<PhysicsWorld>().Register(*this);
}

void BallJoint::OnDisable() {
  if (auto* world = Engine::Get().FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

BallJoint::~BallJoint() {
  if (!id_) return;
  // The joint may be destroyed when no engine is running, so both the engine and the world are
  // checked.
  if (Engine* e = Engine::Current())
    if (auto* world = e->FindSystem<PhysicsWorld>()) world->Unregister(*this);
}

}  // namespace engine
