// The response of dynamic bodies to solid contacts: sequential impulses that stop them moving
// into what they touch (with friction) before they move, then a push out of most of the
// overlap that was already there.
// Small on purpose: a scalar inertia; last step's impulses to start from.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

struct BodyState {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 velocity{0.0f};  // kinematic bodies: how fast they moved this step
  Vec3 angularVelocity{0.0f};
  float inverseMass = 0.0f;     // 0: contacts do not move it
  float inverseInertia = 0.0f;  // 0: contacts do not turn it
};

struct SolverContact {
  int a = -1, b = -1;      // body states; -1 for a static collider
  Vec3 normal = vec3::up;  // from b towards a
  float depth = 0.0f;      // at this point; negative: the gap between them
  Vec3 point{0.0f};
  float pushOut = 0.0f;    // the pair's overlap, on one point of each pair: pushed out once
  std::uint64_t pair = 0;  // names the collider pair, to find last step's impulses
  // The impulses: set from last step's before solving, the result after.
  float normalImpulse = 0.0f;
  Vec3 tangentImpulse{0.0f};
  // Working values of the solver.
  Vec3 ra{0.0f}, rb{0.0f};
  float normalMass = 0.0f;
  float targetSpeed = 0.0f;
};

struct SolverSettings {
  int iterations = 8;
  float friction = 0.5f;
  float bounciness = 0.0f;
  float slop = 0.005f;      // overlap left alone, so resting contacts persist
  float correction = 0.8f;  // share of the rest of the overlap pushed out per step
};

// Last step's impulses: a solve that starts from them settles resting contacts and stacks in
// a few iterations instead of creeping.
class ImpulseCache {
 public:
  // Gives each contact the impulses of last step's nearest point of the same pair, if near.
  void WarmStart(std::span<SolverContact> contacts) const;
  void Store(std::span<const SolverContact> contacts);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    std::uint64_t pair;
    Vec3 point;
    float normal;
    Vec3 tangent;
  };
  std::vector<Entry> entries_;  // sorted by pair
};

struct SolverJoint;

// Changes the bodies' velocities so that no contact closes more than its gap this step and no
// joint comes apart (joint_solver.hpp); contacts and joints are working storage. Iterates
// forwards and backwards in turn, so that the order of the contacts does not lean the result
// one way.
void SolveVelocities(std::span<BodyState> bodies, std::span<SolverContact> contacts,
                     std::span<SolverJoint> joints, const SolverSettings& settings, float dt);
// After the bodies moved: pushes them out of most of the overlap the contacts measured.
void PushApart(std::span<BodyState> bodies, std::span<const SolverContact> contacts,
               const SolverSettings& settings);

}  // namespace engine
