// The physics world's settings: one struct of defaults, checked when the world is configured.
#pragma once

#include "engine/math/math.hpp"

namespace engine {

struct PhysicsSettings {
  Vec3 gravity{0.0f, -9.81f, 0.0f};  // acceleration of every dynamic body that uses gravity
  float contactOffset = 0.01f;       // solid shapes nearer than this touch
  float penetrationSlop = 0.005f;    // resting overlap left alone
  float positionCorrection = 0.8f;   // share of the rest of an overlap pushed out per step
  int solverIterations = 8;
  float friction = 0.5f;
  float bounciness = 0.0f;
  float sleepSpeed = 0.05f;        // a body none of whose points moves faster than this...
  float sleepTime = 0.5f;          // ...for this long falls asleep
  float maxAngularSpeed = 50.0f;   // radians per second
  float maxSweepDistance = 10.0f;  // longer moves in one step are teleports and are not swept
  int maxSweepSamples = 64;
};

}  // namespace engine
