/*
 * Builds, grows and queries axis-aligned boxes stored as a centre and half sizes; growing to
 * include something goes through the corners and back by FromMinMax.
 */
#include "engine/physics/bounds.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) {
  Bounds b;
  b.center = (min + max) * 0.5f;
  // Swapped corners still give a valid box: min 4 and max 2 become centre 3 and extent 1.
  b.extents = glm::abs(max - min) * 0.5f;
  return b;
}

bool Bounds::Contains(const Vec3& p) const {
  const Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vec3 d = glm::abs(o.center - center);
  const Vec3 e = extents + o.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

void Bounds::Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& o) {
  *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

// A negative amount shrinks the box, stopping at zero size.
void Bounds::Expand(float amount) { extents = glm::max(extents + Vec3(amount * 0.5f), Vec3(0.0f)); }

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }

float Bounds::SqrDistance(const Vec3& p) const {
  const Vec3 d = p - ClosestPoint(p);
  return glm::dot(d, d);
}

// Narrows the range of distances to the part inside all three pairs of faces; an empty range is a
// miss.
float Bounds::IntersectRay(const Vec3& origin, const Vec3& dir, float maxDistance) const {
  float tMin = 0.0f;
  float tMax = maxDistance;
  const Vec3 lo = min(), hi = max();
  for (int i = 0; i < 3; ++i) {
    // Avoids dividing by almost zero: such a ray stays between these two faces or never enters.
    if (std::abs(dir[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return -1.0f;
      continue;
    }
    const float inv = 1.0f / dir[i];
    float t0 = (lo[i] - origin[i]) * inv;
    float t1 = (hi[i] - origin[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return -1.0f;
  }
  return tMin;
}

}  // namespace engine
