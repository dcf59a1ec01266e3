// Ball joints in the solver: each holds a point of one body to a point of another body (or a
// fixed world point) and leaves rotation about it free. Their impulses are solved in the same
// passes as the contacts' (contact_solver.hpp), so that a figure of joined bodies can lie on
// the ground with neither the joints nor the contacts giving way; after the bodies have moved,
// what drift is left is taken out of their positions.
#pragma once

#include <span>

#include "engine/math/math.hpp"
#include "engine/physics/contact_solver.hpp"

namespace engine {

struct SolverJoint {
  int a = -1, b = -1;  // body states; -1: the end is the fixed world point in localA / localB
  Vec3 localA{0.0f};   // the end on a, from a's position, in a's rotation frame
  Vec3 localB{0.0f};
  Vec3 impulse{0.0f};    // applied to b (its opposite to a): set from last step's, the result after
  float damping = 0.0f;  // per second: friction against the bodies' turning relative to each other
  // Working values of the solver.
  Vec3 ra{0.0f}, rb{0.0f};
  glm::mat3 mass{1.0f};
  float softness = 0.0f;  // of the friction: relative spin per unit of its impulse; 0: none
  Vec3 friction{0.0f};    // the friction's angular impulse on b this step (its opposite on a)
};

// Works out the joints' arms, masses and friction for the step dt from the bodies where they
// are now, and applies the joints' starting impulses.
void PrepareJoints(std::span<BodyState> bodies, std::span<SolverJoint> joints, float dt);
// One pass: each joint stops its two ends moving apart and brakes their turning relative to
// each other.
void SolveJointsOnce(std::span<BodyState> bodies, std::span<SolverJoint> joints);
// After the bodies moved: pulls the ends of each joint together, moving and turning the bodies
// by their masses and inertias.
void ProjectJoints(std::span<BodyState> bodies, std::span<const SolverJoint> joints, int iterations);

}  // namespace engine
