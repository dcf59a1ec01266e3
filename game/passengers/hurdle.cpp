/*
 * Finds the follower once and leaves trigger handling to the base effector.
 */
#include "game/passengers/hurdle.hpp"
#include "engine/core/engine.hpp"

#include "engine/spline/spline_follower.hpp"

void Hurdle::Start() {
  // The search begins at the parent, so a hurdle without one keeps its field unchanged.
  if (transform().parent())
    splineFOllwer = transform().parent()->gameObject().GetComponentInParent<engine::SplineFollower>();
}

void Hurdle::OnEffect(engine::Collider& other, Kestrova::InteractSyetem::IEffectContainer& container) {
  TriggerEffector::OnEffect(other, container);
}
