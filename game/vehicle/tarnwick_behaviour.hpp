// The behaviour host: raises OnInit on its first frame, OnUpdate every frame and OnFixedUpdate
// every fixed step, so that pluggable behaviours can run from them. It also hands out the
// object's collider, body, animator and spline follower, looked up lazily and cached.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine {
class Rigidbody;
class Animator;
class SplineFollower;
}  // namespace engine

namespace TarnwickUtils {

class TarnwickBehaviour : public engine::Component {
 public:
  // All may be left empty by the scene; the accessors fill them on first use.
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::Rigidbody> rigidbody;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SplineFollower> splineFollower;

  engine::Event<> OnInit;
  engine::Event<> OnUpdate;
  engine::Event<> OnFixedUpdate;

  void Start() override { OnInit.Raise(); }
  void Update() override { OnUpdate.Raise(); }
  void FixedUpdate() override { OnFixedUpdate.Raise(); }

  // The object's own collider and body; the first animator and spline follower of the object or
  // its descendants. Null when there is none.
  engine::Collider* Collider();
  engine::Rigidbody* Body();
  engine::Animator* AnimationStates();
  engine::SplineFollower* Follower();
};

}  // namespace TarnwickUtils
