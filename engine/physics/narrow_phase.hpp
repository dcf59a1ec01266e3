// Exact tests between pairs of world shapes (boxes may be oriented): whether they touch, and
// the contact the solver needs to push them apart.
#pragma once

#include "engine/physics/shapes.hpp"

namespace engine {

struct Contact {
  Vec3 normal = vec3::up;  // unit, from b towards a: moving a along it separates the two
  float depth = 0.0f;      // penetration; a negative value is the gap between them
  Vec3 point{0.0f};        // where they meet, for the lever arms of the response
};

// True when a and b overlap or are nearer than margin; out is filled either way it can be.
bool Collide(const WorldShape& a, const WorldShape& b, float margin, Contact& out);
// True when a and b overlap; touching counts.
bool Overlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
