// An axis-aligned box in world space: what a collider's bounds() returns and what the broad
// phase sorts.
#pragma once

#include "engine/math/math.hpp"

namespace engine {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size on each axis, never negative

  Bounds() = default;
  Bounds(const Vec3& c, const Vec3& size) : center(c), extents(glm::abs(size) * 0.5f) {}
  static Bounds FromMinMax(const Vec3& min, const Vec3& max);

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }

  // Both include the boundary: touching boxes intersect.
  bool Contains(const Vec3& point) const;
  bool Intersects(const Bounds& other) const;

  // Grows to include the point or the other box.
  void Encapsulate(const Vec3& point);
  void Encapsulate(const Bounds& other);
  // Grows by amount in total on every axis (half of it on each side).
  void Expand(float amount);
  Vec3 ClosestPoint(const Vec3& point) const;
  float SqrDistance(const Vec3& point) const;
  // Entry distance of a ray along a unit direction, or a negative value when it misses
  // within maxDistance; 0 when the origin is inside.
  float IntersectRay(const Vec3& origin, const Vec3& direction, float maxDistance) const;
};

}  // namespace engine
