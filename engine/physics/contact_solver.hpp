// The response of dynamic bodies to solid contacts: sequential impulses that stop them moving
// into what they touch (with friction), then a push out of most of the remaining overlap.
// Small on purpose: a scalar inertia, no joints, no warm starting.
#pragma once

#include <span>

#include "engine/math/math.hpp"

namespace engine {

struct BodyState {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 velocity{0.0f};         // kinematic bodies: how fast they moved this step
  Vec3 angularVelocity{0.0f};
  float inverseMass = 0.0f;     // 0: contacts do not move it
  float inverseInertia = 0.0f;  // 0: contacts do not turn it
};

struct SolverContact {
  int a = -1, b = -1;       // body states; -1 for a static collider
  Vec3 normal = vec3::up;   // from b towards a
  float depth = 0.0f;       // at this point; negative: the gap between them
  Vec3 point{0.0f};
  float pushOut = 0.0f;     // the pair's overlap, on one point of each pair: pushed out once
  // Working values of the solver.
  Vec3 ra{0.0f}, rb{0.0f};
  float normalMass = 0.0f;
  float targetSpeed = 0.0f;
  float normalImpulse = 0.0f;
  Vec3 tangentImpulse{0.0f};
};

struct SolverSettings {
  int iterations = 8;
  float friction = 0.5f;
  float bounciness = 0.0f;
  float slop = 0.005f;        // overlap left alone, so resting contacts persist
  float correction = 0.8f;    // share of the rest of the overlap pushed out per step
};

// Changes the bodies' velocities and positions; contacts are working storage.
void SolveContacts(std::span<BodyState> bodies, std::span<SolverContact> contacts, const SolverSettings& settings,
                   float dt);

}  // namespace engine
