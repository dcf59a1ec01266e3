#include "engine/physics/joint_solver.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMaxTurn = 0.5f;  // radians one correction may turn a body

struct End {
  BodyState* body = nullptr;
  Vec3 fixed{0.0f};  // the world point, without a body
  float inverseMass() const { return body ? body->inverseMass : 0.0f; }
  float inverseInertia() const { return body ? body->inverseInertia : 0.0f; }
  Vec3 Arm(const Vec3& local) const { return body ? body->rotation * local : Vec3(0.0f); }
  Vec3 Point(const Vec3& arm) const { return body ? body->position + arm : fixed; }
  Vec3 VelocityAt(const Vec3& arm) const {
    return body ? body->velocity + glm::cross(body->angularVelocity, arm) : Vec3(0.0f);
  }
  void Apply(const Vec3& impulse, const Vec3& arm) const {
    if (!body) return;
    body->velocity += impulse * body->inverseMass;
    body->angularVelocity += glm::cross(arm, impulse) * body->inverseInertia;
  }
};

End EndOf(std::span<BodyState> bodies, int index, const Vec3& local) {
  End e;
  if (index >= 0)
    e.body = &bodies[static_cast<std::size_t>(index)];
  else
    e.fixed = local;
  return e;
}

// (|r|^2 I - r r^T): how a push at arm r turns a body, seen at the same point.
glm::mat3 Lever(const Vec3& r) { return glm::mat3(glm::dot(r, r)) - glm::outerProduct(r, r); }

// The response of the two ends' relative motion to an impulse; false when neither end moves.
bool JointMass(const End& a, const End& b, const Vec3& ra, const Vec3& rb, glm::mat3& mass) {
  const float w = a.inverseMass() + b.inverseMass();
  if (w <= 0.0f) return false;
  const glm::mat3 k = glm::mat3(w) + a.inverseInertia() * Lever(ra) + b.inverseInertia() * Lever(rb);
  if (std::abs(glm::determinant(k)) < 1e-12f) return false;
  mass = glm::inverse(k);
  return true;
}

Quat Turned(const Quat& q, const Vec3& turn) {
  const float angle = glm::length(turn);
  if (!(angle > 1e-9f)) return q;
  return glm::normalize(glm::angleAxis(std::min(angle, kMaxTurn), turn / angle) * q);
}

// How easily a body turns about a point at arm's length from its centre of mass (its own
// inertia and its mass carried round); 0 for an end that does not turn.
float TurningAbout(const End& e, const Vec3& arm) {
  if (e.inverseInertia() <= 0.0f || e.inverseMass() <= 0.0f) return 0.0f;
  return 1.0f / (1.0f / e.inverseInertia() + glm::dot(arm, arm) / e.inverseMass());
}

}  // namespace

void PrepareJoints(std::span<BodyState> bodies, std::span<SolverJoint> joints, float dt) {
  for (SolverJoint& j : joints) {
    const End a = EndOf(bodies, j.a, j.localA), b = EndOf(bodies, j.b, j.localB);
    j.ra = a.Arm(j.localA);
    j.rb = b.Arm(j.localB);
    j.softness = 0.0f;
    j.friction = Vec3(0.0f);
    if (!JointMass(a, b, j.ra, j.rb, j.mass)) {
      j.mass = glm::mat3(0.0f);
      j.impulse = Vec3(0.0f);
      continue;
    }
    // The friction is a soft constraint on the relative spin: over the step it gives the
    // angular impulse damping x dt x (the pair's inertia about the joint) x (the spin at the end
    // of the step), so that a twist or a swing about the joint slows at about the rate damping.
    const float aboutJoint = TurningAbout(a, j.ra) + TurningAbout(b, j.rb);
    if (j.damping > 0.0f && aboutJoint > 0.0f) j.softness = aboutJoint / (j.damping * dt);
    a.Apply(-j.impulse, j.ra);
    b.Apply(j.impulse, j.rb);
  }
}

void SolveJointsOnce(std::span<BodyState> bodies, std::span<SolverJoint> joints) {
  for (SolverJoint& j : joints) {
    const End a = EndOf(bodies, j.a, j.localA), b = EndOf(bodies, j.b, j.localB);
    const Vec3 apart = b.VelocityAt(j.rb) - a.VelocityAt(j.ra);
    const Vec3 impulse = j.mass * -apart;
    j.impulse += impulse;
    a.Apply(-impulse, j.ra);
    b.Apply(impulse, j.rb);
    if (j.softness <= 0.0f) continue;
    const Vec3 spin =
        (b.body ? b.body->angularVelocity : Vec3(0.0f)) - (a.body ? a.body->angularVelocity : Vec3(0.0f));
    const Vec3 brake =
        -(spin + j.softness * j.friction) / (a.inverseInertia() + b.inverseInertia() + j.softness);
    j.friction += brake;
    if (a.body) a.body->angularVelocity -= brake * a.inverseInertia();
    if (b.body) b.body->angularVelocity += brake * b.inverseInertia();
  }
}

void ProjectJoints(std::span<BodyState> bodies, std::span<const SolverJoint> joints, int iterations) {
  for (int i = 0; i < iterations; ++i)
    for (const SolverJoint& j : joints) {
      const End a = EndOf(bodies, j.a, j.localA), b = EndOf(bodies, j.b, j.localB);
      const Vec3 ra = a.Arm(j.localA), rb = b.Arm(j.localB);
      const Vec3 error = b.Point(rb) - a.Point(ra);
      if (glm::dot(error, error) < 1e-12f) continue;
      glm::mat3 mass;
      if (!JointMass(a, b, ra, rb, mass)) continue;
      const Vec3 push = mass * -error;  // applied to b, its opposite to a
      if (a.body) {
        a.body->position -= push * a.inverseMass();
        a.body->rotation = Turned(a.body->rotation, -a.inverseInertia() * glm::cross(ra, push));
      }
      if (b.body) {
        b.body->position += push * b.inverseMass();
        b.body->rotation = Turned(b.body->rotation, b.inverseInertia() * glm::cross(rb, push));
      }
    }
}

}  // namespace engine
