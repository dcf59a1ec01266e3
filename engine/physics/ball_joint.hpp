// Ball joints: a point of this object's body held to a point of another body, or to a fixed
// point of the world, with rotation about it free (a shoulder, a hip, a rope's end). The physics
// solves joints together with the contacts, so joined bodies lying on the ground do not pull
// against it; bodies joined to each other fall asleep together and wake together. The joint
// takes part while it is enabled and its object active.
//
//   auto* hip = thigh->AddComponent<BallJoint>();
//   hip->connectedBody = pelvisBody;
//   hip->anchor = {0, 0.2f, 0};           // on the thigh, in its local space
//   hip->connectedAnchor = {0.1f, -0.1f, 0};  // on the pelvis, in its local space
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/id_pool.hpp"

namespace engine {

class Rigidbody;
class PhysicsWorld;
class BodyStepper;

class BallJoint final : public Component {
 public:
  // The other end's body. None: the end is the world point connectedAnchor. A body that is
  // destroyed or switched off leaves the joint doing nothing (it does not become a world point).
  Ref<Rigidbody> connectedBody;
  Vec3 anchor{0.0f};           // in this object's local space
  Vec3 connectedAnchor{0.0f};  // in the connected body's local space, or the world's
  // Friction in the joint, per second: how fast a twist or a swing of the two bodies relative
  // to each other dies away (0: none; 5: most of it gone within a second). It brakes the two
  // bodies it joins, so a long chain swinging as a whole slows less. Not below 0.
  float damping = 0.0f;

  // The body this joint holds: the enabled Rigidbody on its own object, or null.
  Rigidbody* body() const;
  // Whether it holds anything now: a body of its own and, if it was given one, a connected body,
  // both enabled.
  bool IsWorking() const;
  Vec3 WorldAnchor() const;
  Vec3 WorldConnectedAnchor() const;
  // World distance between the two ends; 0 when the joint is not working.
  float Error() const;

  void OnEnable() override;
  void OnDisable() override;
  ~BallJoint() override;

 private:
  friend class PhysicsWorld;
  friend class BodyStepper;
class BodyStepper;
  Rigidbody* ConnectedBodyIfAny() const;  // null for a world point and for a lost body

  PoolId id_;          // in the physics world while registered
  Vec3 impulse_{0.0f};  // last step's, to start the next solve from
  mutable bool warned_ = false;
};

}  // namespace engine
