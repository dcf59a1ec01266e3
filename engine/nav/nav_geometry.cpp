/*
 * Supplies the point, segment and polygon tests from which the walkable ground is built and
 * searched. Polygons are closed implicitly, the last corner joining the first. Containment
 * combines a crossing count with the distance to the boundary, which decides points within
 * kTolerance of an edge.
 */
#include "engine/nav/nav_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine::navgeo {

float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const std::vector<Vec2>& polygon) {
  float twice = 0.0f;
  for (std::size_t i = 0, n = polygon.size(); i < n; ++i) twice += Cross(polygon[i], polygon[(i + 1) % n]);
  return 0.5f * twice;
}

// The projection of p is clamped to the segment, so beyond either end the end itself is the
// answer; a segment of no length gives a.
Vec2 ClosestOnSegment(const Vec2& p, const Vec2& a, const Vec2& b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 <= 0.0f) return a;
  return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

Vec2 ClosestOnBoundary(const Vec2& p, const std::vector<Vec2>& polygon) {
  Vec2 best = polygon.empty() ? p : polygon.front();
  float bestD2 = -1.0f;
  for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
    const Vec2 c = ClosestOnSegment(p, polygon[i], polygon[(i + 1) % n]);
    const float d2 = glm::dot(c - p, c - p);
    if (bestD2 < 0.0f || d2 < bestD2) {
      bestD2 = d2;
      best = c;
    }
  }
  return best;
}

namespace {
bool CrossingInside(const std::vector<Vec2>& polygon, const Vec2& p) {
  bool inside = false;
  for (std::size_t i = 0, n = polygon.size(), j = n - 1; i < n; j = i++) {
    const Vec2& a = polygon[i];
    const Vec2& b = polygon[j];
    // Counts the edges crossed by a ray from p towards +x; an odd count is inside. The uneven
    // comparison of the two ends counts a corner level with p once where the outline passes
    // through, and rules out level edges, for which the division would be by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
float BoundaryDistance(const std::vector<Vec2>& polygon, const Vec2& p) {
  return glm::length(ClosestOnBoundary(p, polygon) - p);
}
}  // namespace

bool Contains(const std::vector<Vec2>& polygon, const Vec2& p) {
  if (polygon.size() < 3) return false;
  return CrossingInside(polygon, p) || BoundaryDistance(polygon, p) <= kTolerance;
}

bool ContainsStrictly(const std::vector<Vec2>& polygon, const Vec2& p) {
  if (polygon.size() < 3) return false;
  return CrossingInside(polygon, p) && BoundaryDistance(polygon, p) > kTolerance;
}

void Meetings(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, std::vector<float>& out) {
  const Vec2 r = b - a;
  const Vec2 s = d - c;
  const float denom = Cross(r, s);
  const float len2 = glm::dot(r, r);
  if (len2 <= 0.0f) return;
  // The threshold grows with both lengths, so that long segments are judged parallel by angle and
  // not by size.
  if (std::abs(denom) <= 1e-9f * std::sqrt(len2 * glm::dot(s, s)) + 1e-12f) {
    // Parallel: only a collinear overlap meets, at the projections of c and d.
    if (std::abs(Cross(c - a, r)) > kTolerance * std::sqrt(len2)) return;
    for (const Vec2& q : {c, d}) {
      // For ab from x = 0 to 4 and cd from 1 to 6 on the same line, c gives 0.25 and d gives 1.5,
      // which is dropped.
      const float t = glm::dot(q - a, r) / len2;
      if (t > 0.0f && t < 1.0f) out.push_back(t);
    }
    return;
  }
  const float t = Cross(c - a, s) / denom;
  const float u = Cross(c - a, r) / denom;
  if (t >= 0.0f && t <= 1.0f && u >= -1e-6f && u <= 1.0f + 1e-6f) out.push_back(t);
}

bool Intersection(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Vec2& out) {
  const Vec2 r = b - a;
  const Vec2 s = d - c;
  const float denom = Cross(r, s);
  // Parallel edges yield no point even when they overlap, unlike in Meetings.
  if (std::abs(denom) < 1e-12f) return false;
  const float t = Cross(c - a, s) / denom;
  const float u = Cross(c - a, r) / denom;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
  out = a + r * t;
  return true;
}

}  // namespace engine::navgeo
