#include "engine/physics/narrow_phase.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

void SphereSphere(const Vec3& ca, float ra, const Vec3& cb, float rb, Contact& out) {
  const Vec3 d = ca - cb;
  const float dist = glm::length(d);
  out.normal = dist > 1e-6f ? d / dist : vec3::up;
  out.depth = ra + rb - dist;
  out.point = cb + out.normal * (rb - out.depth * 0.5f);
}

// Sphere a against box b.
void SphereBox(const Vec3& c, float r, const WorldShape& box, Contact& out) {
  const Vec3 p = box.ToBoxLocal(c);
  const Vec3& h = box.halfExtents;
  const Vec3 q = glm::clamp(p, -h, h);
  const Vec3 diff = p - q;
  const float dist2 = glm::dot(diff, diff);
  if (dist2 > 1e-12f) {
    const float dist = std::sqrt(dist2);
    const Vec3 n = diff / dist;
    out.normal = box.axes[0] * n.x + box.axes[1] * n.y + box.axes[2] * n.z;
    out.depth = r - dist;
    out.point = box.FromBoxLocal(q);
    return;
  }
  // The centre is inside: leave through the nearest face.
  int axis = 0;
  float faceDist = h.x - std::abs(p.x);
  for (int i = 1; i < 3; ++i) {
    const float f = h[i] - std::abs(p[i]);
    if (f < faceDist) {
      faceDist = f;
      axis = i;
    }
  }
  const float sign = p[axis] < 0.0f ? -1.0f : 1.0f;
  out.normal = box.axes[axis] * sign;
  out.depth = r + faceDist;
  Vec3 onFace = p;
  onFace[axis] = h[axis] * sign;
  out.point = box.FromBoxLocal(onFace);
}

float BoxSignedDistance(const WorldShape& box, const Vec3& p) {
  const Vec3 q = glm::abs(box.ToBoxLocal(p)) - box.halfExtents;
  const float outside = glm::length(glm::max(q, Vec3(0.0f)));
  const float inside = std::min(std::max({q.x, q.y, q.z}), 0.0f);
  return outside + inside;
}

// Capsule a against box b. The distance from a convex box along the segment is convex, so a
// golden-section search finds the deepest point; ties along a flat face are averaged so that
// a capsule lying on a box gets its contact in the middle, not at one end.
void CapsuleBox(const WorldShape& cap, const WorldShape& box, Contact& out) {
  const Vec3 p0 = cap.SegmentStart(), p1 = cap.SegmentEnd();
  auto at = [&](float t) { return p0 + (p1 - p0) * t; };
  float lo = 0.0f, hi = 1.0f;
  constexpr float g = 0.6180340f;
  float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
  float f1 = BoxSignedDistance(box, at(x1)), f2 = BoxSignedDistance(box, at(x2));
  for (int i = 0; i < 36; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - g * (hi - lo);
      f1 = BoxSignedDistance(box, at(x1));
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + g * (hi - lo);
      f2 = BoxSignedDistance(box, at(x2));
    }
  }
  const float ts[3] = {0.0f, 0.5f * (lo + hi), 1.0f};
  Contact found[3];
  int best = 0;
  for (int i = 0; i < 3; ++i) {
    SphereBox(at(ts[i]), cap.radius, box, found[i]);
    if (found[i].depth > found[best].depth) best = i;
  }
  out = found[best];
  const float tolerance = 1e-4f + 0.01f * cap.radius;
  Vec3 sum{0.0f};
  int count = 0;
  for (const Contact& c : found)
    if (c.depth >= out.depth - tolerance) {
      sum += c.point;
      ++count;
    }
  out.point = sum / static_cast<float>(count);
}

// The vertices of a box furthest along dir (one, an edge's two or a face's four): their centre,
// how many, and how far they spread.
int SupportFeature(const WorldShape& box, const Vec3& dir, Vec3& centroid, float& spread) {
  Vec3 corners[8];
  float s[8];
  float top = -std::numeric_limits<float>::max();
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{(i & 1) ? box.halfExtents.x : -box.halfExtents.x,
                     (i & 2) ? box.halfExtents.y : -box.halfExtents.y,
                     (i & 4) ? box.halfExtents.z : -box.halfExtents.z};
    corners[i] = box.FromBoxLocal(local);
    s[i] = glm::dot(corners[i], dir);
    top = std::max(top, s[i]);
  }
  const float tolerance = 1e-3f + 0.02f * (box.halfExtents.x + box.halfExtents.y + box.halfExtents.z);
  Vec3 sum{0.0f};
  int count = 0;
  for (int i = 0; i < 8; ++i)
    if (s[i] >= top - tolerance) {
      sum += corners[i];
      ++count;
    }
  centroid = sum / static_cast<float>(count);
  spread = 0.0f;
  for (int i = 0; i < 8; ++i)
    if (s[i] >= top - tolerance) spread = std::max(spread, glm::length(corners[i] - centroid));
  return count;
}

// Separating axes: the three faces of each box and the nine edge pairs. Face axes are
// preferred over nearly equal edge axes so that resting boxes keep a steady normal.
bool BoxBox(const WorldShape& a, const WorldShape& b, float margin, Contact& out) {
  const Vec3 d = a.center - b.center;
  float bestScore = std::numeric_limits<float>::max();
  float bestOverlap = 0.0f;
  Vec3 bestAxis = vec3::up;
  auto test = [&](Vec3 axis, bool edge) {
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-10f) return true;
    if (edge) axis /= std::sqrt(len2);
    const float ra = a.halfExtents.x * std::abs(glm::dot(a.axes[0], axis)) +
                     a.halfExtents.y * std::abs(glm::dot(a.axes[1], axis)) +
                     a.halfExtents.z * std::abs(glm::dot(a.axes[2], axis));
    const float rb = b.halfExtents.x * std::abs(glm::dot(b.axes[0], axis)) +
                     b.halfExtents.y * std::abs(glm::dot(b.axes[1], axis)) +
                     b.halfExtents.z * std::abs(glm::dot(b.axes[2], axis));
    const float dist = glm::dot(d, axis);
    const float overlap = ra + rb - std::abs(dist);
    if (overlap < -margin) return false;
    const float score = edge ? overlap * 1.05f + 1e-4f : overlap;
    if (score < bestScore) {
      bestScore = score;
      bestOverlap = overlap;
      bestAxis = dist < 0.0f ? -axis : axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axes[i], false)) return false;
  for (int i = 0; i < 3; ++i)
    if (!test(b.axes[i], false)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(glm::cross(a.axes[i], b.axes[j]), true)) return false;

  out.normal = bestAxis;
  out.depth = bestOverlap;
  Vec3 pa, pb;
  float sa, sb;
  const int na = SupportFeature(a, -bestAxis, pa, sa);
  const int nb = SupportFeature(b, bestAxis, pb, sb);
  out.point = (na < nb || (na == nb && sa <= sb)) ? pa : pb;
  return true;
}

Contact Flipped(Contact c) {
  c.normal = -c.normal;
  return c;
}

}  // namespace

bool Collide(const WorldShape& a, const WorldShape& b, float margin, Contact& out) {
  using K = ShapeKind;
  switch (a.kind) {
    case K::Sphere:
      switch (b.kind) {
        case K::Sphere: SphereSphere(a.center, a.radius, b.center, b.radius, out); break;
        case K::Capsule:
          SphereSphere(a.center, a.radius, ClosestPointOnSegment(b.SegmentStart(), b.SegmentEnd(), a.center),
                       b.radius, out);
          break;
        case K::Box: SphereBox(a.center, a.radius, b, out); break;
      }
      break;
    case K::Capsule:
      switch (b.kind) {
        case K::Sphere:
          SphereSphere(ClosestPointOnSegment(a.SegmentStart(), a.SegmentEnd(), b.center), a.radius, b.center,
                       b.radius, out);
          break;
        case K::Capsule: {
          Vec3 pa, pb;
          ClosestPointsOnSegments(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd(), pa, pb);
          SphereSphere(pa, a.radius, pb, b.radius, out);
          break;
        }
        case K::Box: CapsuleBox(a, b, out); break;
      }
      break;
    case K::Box:
      switch (b.kind) {
        case K::Sphere: {
          Contact c;
          SphereBox(b.center, b.radius, a, c);
          out = Flipped(c);
          break;
        }
        case K::Capsule: {
          Contact c;
          CapsuleBox(b, a, c);
          out = Flipped(c);
          break;
        }
        case K::Box: return BoxBox(a, b, margin, out);
      }
      break;
  }
  return out.depth >= -margin;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  Contact c;
  return Collide(a, b, 0.0f, c);
}

}  // namespace engine
