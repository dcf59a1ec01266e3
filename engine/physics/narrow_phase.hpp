// Exact tests between pairs of world shapes (boxes may be oriented): whether they touch, and
// the contact the solver needs to push them apart.
#pragma once

#include "engine/physics/shapes.hpp"

namespace engine {

struct Contact {
  static constexpr int kMaxPoints = 8;

  Vec3 normal = vec3::up;  // unit, from b towards a: moving a along it separates the two
  float depth = 0.0f;      // penetration; a negative value is the gap between them
  Vec3 point{0.0f};        // the middle of where they meet
  // Where they meet, each with its own depth: one point for round shapes, up to eight for a
  // face on a face, so that a box resting on another cannot rock.
  int pointCount = 0;
  Vec3 points[kMaxPoints];
  float depths[kMaxPoints] = {};
};

// True when a and b overlap or are nearer than margin; then out holds the contact.
bool Collide(const WorldShape& a, const WorldShape& b, float margin, Contact& out);
// True when a and b overlap; touching counts. Cheaper than Collide: no contact points.
bool Overlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
