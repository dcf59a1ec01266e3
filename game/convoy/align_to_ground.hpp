// Keeps an object seated on uneven ground: four corner rays find the ground below the corners,
// the object turns its up axis to the ground's normal there, and a ray below the object puts it
// on the ground. Runs every frame unless OnDemand; AlignGround() runs it once.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/physics/raycast_hit.hpp"

class AlignToGround : public engine::Component {
 public:
  bool OnDemand = false;             // only explicit AlignGround() calls align
  engine::LayerMask groundMask = 0;  // layers that count as ground; none until the scene says
  engine::Ref<engine::Transform> backLeft, backRight, frontLeft, frontRight;
  engine::RaycastHit lr, rr, lf, rf;  // last hits below the corners (empty when missed)
  engine::RaycastHit hit;             // last hit below the object itself
  engine::Vec3 upDir{0.0f};           // last computed up direction; zero when degenerate

  void AlignGround();

  void Update() override;

 private:
  bool warnedCorners_ = false;
};
