// The world-space shapes the physics works on: a collider's box, sphere or capsule after its
// object's position, rotation and scale are applied. Plain values, computed fresh each step.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/math/math.hpp"
#include "engine/physics/bounds.hpp"

namespace engine {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center{0.0f};  // box and sphere centre; the middle of a capsule's segment
  Vec3 axes[3] = {vec3::right, vec3::up, vec3::forward};  // box: its unit axes in the world
  Vec3 halfExtents{0.0f};                                 // box
  float radius = 0.0f;                                    // sphere and capsule
  Vec3 direction = vec3::up;                              // capsule: unit direction of its segment
  float halfLength = 0.0f;  // capsule: half the distance between the centres of its caps

  static WorldShape Sphere(const Vec3& center, float radius);
  static WorldShape Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
  static WorldShape Capsule(const Vec3& center, const Vec3& direction, float radius, float halfLength);

  Vec3 SegmentStart() const { return center - direction * halfLength; }
  Vec3 SegmentEnd() const { return center + direction * halfLength; }
  Vec3 ToBoxLocal(const Vec3& world) const;
  Vec3 FromBoxLocal(const Vec3& local) const;
};

struct RayHitInfo {
  float distance = 0.0f;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
};

Bounds ShapeBounds(const WorldShape& s);
// The point of the shape nearest to p; p itself when it is inside.
Vec3 ShapeClosestPoint(const WorldShape& s, const Vec3& p);
// The smallest width of the shape across any axis.
inline float ShapeThickness(const WorldShape& s) {
  if (s.kind == ShapeKind::Box) return 2.0f * std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
  return 2.0f * s.radius;
}
WorldShape Translated(const WorldShape& s, const Vec3& offset);
// A ray along a unit direction; rays that start inside a shape do not hit it.
bool RaycastShape(const WorldShape& s, const Vec3& origin, const Vec3& direction, float maxDistance,
                  RayHitInfo& hit);
// The closest points of two segments p0-p1 and q0-q1.
void ClosestPointsOnSegments(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3& onP,
                             Vec3& onQ);
Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p);

}  // namespace engine
