/*
 * Resolves contacts with impulses that are accumulated over several iterations. SolveVelocities
 * prepares lever arms, effective masses and target speeds, applies the starting impulses, then
 * alternates between contacts and joints, changing velocities only. PushApart works on positions
 * afterwards and leaves velocities alone. ImpulseCache links one step to the next: WarmStart has
 * to fill the contacts before the solve, and Store has to read them after it.
 */
#include "engine/physics/contact_solver.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/joint_solver.hpp"

namespace engine {

namespace {

// One end of a contact. A null body stands for a static collider: it has no velocity, infinite
// mass and ignores impulses, so the solver needs no separate case for it.
struct Side {
  BodyState* body = nullptr;
  float inverseMass() const { return body ? body->inverseMass : 0.0f; }
  float inverseInertia() const { return body ? body->inverseInertia : 0.0f; }
  Vec3 VelocityAt(const Vec3& r) const {
    return body ? body->velocity + glm::cross(body->angularVelocity, r) : Vec3(0.0f);
  }
  void Apply(const Vec3& impulse, const Vec3& r) const {
    if (!body) return;
    body->velocity += impulse * body->inverseMass;
    body->angularVelocity += glm::cross(r, impulse) * body->inverseInertia;
  }
};

// The impulse along dir that changes the relative speed at the point by one unit. Two bodies of
// inverse mass 1 hit through their centres give 1 / 2 = 0.5; when neither side can move or turn
// the result is 0, which the solver takes as nothing to do.
float EffectiveMass(const Side& a, const Side& b, const Vec3& ra, const Vec3& rb, const Vec3& dir) {
  const Vec3 ca = glm::cross(ra, dir), cb = glm::cross(rb, dir);
  const float k = a.inverseMass() + b.inverseMass() + a.inverseInertia() * glm::dot(ca, ca) +
                  b.inverseInertia() * glm::dot(cb, cb);
  return k > 1e-12f ? 1.0f / k : 0.0f;
}

}  // namespace

void ImpulseCache::WarmStart(std::span<SolverContact> contacts) const {
  constexpr float kMatch2 = 0.05f * 0.05f;
  for (SolverContact& c : contacts) {
    c.normalImpulse = 0.0f;
    c.tangentImpulse = Vec3(0.0f);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), c.pair,
                               [](const Entry& e, std::uint64_t key) { return e.pair < key; });
    // Starts at the match limit and shrinks with each closer entry, so the nearest one wins. A
    // point 0.05 or more away from all stored ones keeps the zero impulses set above.
    float best = kMatch2;
    for (; it != entries_.end() && it->pair == c.pair; ++it) {
      const Vec3 d = it->point - c.point;
      const float d2 = glm::dot(d, d);
      if (d2 >= best) continue;
      best = d2;
      c.normalImpulse = it->normal;
      // Keep only the part of the friction that still lies in the contact plane.
      c.tangentImpulse = it->tangent - c.normal * glm::dot(it->tangent, c.normal);
    }
  }
}

void ImpulseCache::Store(std::span<const SolverContact> contacts) {
  entries_.clear();
  for (const SolverContact& c : contacts)
    entries_.push_back({c.pair, c.point, c.normalImpulse, c.tangentImpulse});
  // WarmStart finds a pair by binary search, which needs this order.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.pair < b.pair; });
}

void SolveVelocities(std::span<BodyState> bodies, std::span<SolverContact> contacts,
                     std::span<SolverJoint> joints, const SolverSettings& s, float dt) {
  auto side = [&](int index) {
    return Side{index >= 0 ? &bodies[static_cast<std::size_t>(index)] : nullptr};
  };

  for (SolverContact& c : contacts) {
    const Side a = side(c.a), b = side(c.b);
    c.ra = a.body ? c.point - a.body->position : Vec3(0.0f);
    c.rb = b.body ? c.point - b.body->position : Vec3(0.0f);
    c.normalMass = EffectiveMass(a, b, c.ra, c.rb, c.normal);
    // A gap may close this step, no more; an overlap may not grow.
    c.targetSpeed = c.depth < 0.0f ? c.depth / dt : 0.0f;
    const float approach = glm::dot(a.VelocityAt(c.ra) - b.VelocityAt(c.rb), c.normal);
    // Only approaches faster than 1 bounce, so slow resting contacts do not jitter. With
    // bounciness 0.5, an approach of -4 asks for a separating speed of 2.
    if (s.bounciness > 0.0f && approach < -1.0f)
      c.targetSpeed = std::max(c.targetSpeed, -s.bounciness * approach);
  }
  // Start from last step's impulses (zero for new contacts), once the approach speeds are known.
  for (SolverContact& c : contacts) {
    const Side a = side(c.a), b = side(c.b);
    const Vec3 warm = c.normal * c.normalImpulse + c.tangentImpulse;
    a.Apply(warm, c.ra);
    b.Apply(-warm, c.rb);
  }
  PrepareJoints(bodies, joints, dt);

  const std::size_t n = contacts.size();
  for (int iteration = 0; iteration < s.iterations; ++iteration) {
    for (std::size_t k = 0; k < n; ++k) {
      SolverContact& c = contacts[iteration % 2 == 0 ? k : n - 1 - k];
      if (c.normalMass <= 0.0f) continue;
      const Side a = side(c.a), b = side(c.b);
      Vec3 relative = a.VelocityAt(c.ra) - b.VelocityAt(c.rb);
      const float vn = glm::dot(relative, c.normal);
      // The clamp is on the running total, not on this iteration's change, so a later pass can
      // take back an earlier excess: a total of 3 with a correction of -1 becomes 2, and an
      // impulse of -1 is applied. The total itself never drops below 0, as contacts push and do
      // not pull.
      const float total = std::max(c.normalImpulse + (c.targetSpeed - vn) * c.normalMass, 0.0f);
      const Vec3 normalImpulse = c.normal * (total - c.normalImpulse);
      c.normalImpulse = total;
      a.Apply(normalImpulse, c.ra);
      b.Apply(-normalImpulse, c.rb);

      // Measured again because the normal impulse just changed the velocities.
      relative = a.VelocityAt(c.ra) - b.VelocityAt(c.rb);
      const Vec3 slide = relative - c.normal * glm::dot(relative, c.normal);
      const float speed = glm::length(slide);
      if (speed < 1e-7f) continue;
      const Vec3 t = slide / speed;
      const float tangentMass = EffectiveMass(a, b, c.ra, c.rb, t);
      Vec3 impulse = c.tangentImpulse - t * (speed * tangentMass);
      // Friction is bounded by the normal impulse gathered so far, again on the total. Scaling the
      // whole vector keeps its direction, and length is above 0 whenever the division runs.
      const float limit = s.friction * c.normalImpulse;
      const float length = glm::length(impulse);
      if (length > limit) impulse *= limit / length;
      const Vec3 delta = impulse - c.tangentImpulse;
      c.tangentImpulse = impulse;
      a.Apply(delta, c.ra);
      b.Apply(-delta, c.rb);
    }
    SolveJointsOnce(bodies, joints);
  }
}

void PushApart(std::span<BodyState> bodies, std::span<const SolverContact> contacts,
               const SolverSettings& s) {
  auto side = [&](int index) {
    return Side{index >= 0 ? &bodies[static_cast<std::size_t>(index)] : nullptr};
  };
  for (const SolverContact& c : contacts) {
    const float push = (c.pushOut - s.slop) * s.correction;
    if (push <= 0.0f) continue;
    const Side a = side(c.a), b = side(c.b);
    const float wa = a.inverseMass(), wb = b.inverseMass();
    if (wa + wb <= 0.0f) continue;
    // The push is shared by inverse mass, so the lighter body moves further. An overlap of 0.025
    // with the default settings gives (0.025 - 0.005) * 0.8 = 0.016; inverse masses 1 and 3 split
    // it into 0.004 and 0.012.
    if (a.body) a.body->position += c.normal * (push * wa / (wa + wb));
    if (b.body) b.body->position -= c.normal * (push * wb / (wa + wb));
  }
}

}  // namespace engine
