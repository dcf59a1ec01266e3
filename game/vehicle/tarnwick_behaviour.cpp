/*
 * Looks up the host's components on first request and keeps the references for later calls.
 */
#include "game/vehicle/tarnwick_behaviour.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline_follower.hpp"

namespace TarnwickUtils {

engine::Collider* TarnwickBehaviour::Collider() {
  // A failed lookup is not remembered: while the reference is empty, each call searches again, so
  // a component added later can still be found.
  if (!collider) collider = GetComponent<engine::Collider>();
  return collider.Get();
}

engine::Rigidbody* TarnwickBehaviour::Body() {
  if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
  return rigidbody.Get();
}

engine::Animator* TarnwickBehaviour::AnimationStates() {
  if (!animator) animator = GetComponentInChildren<engine::Animator>();
  return animator.Get();
}

engine::SplineFollower* TarnwickBehaviour::Follower() {
  if (!splineFollower) splineFollower = GetComponentInChildren<engine::SplineFollower>();
  return splineFollower.Get();
}

}  // namespace TarnwickUtils
