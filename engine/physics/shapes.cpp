/*
 * Builds world-space spheres, boxes and capsules and answers geometric questions about them:
 * bounds, closest points and ray hits. Each query switches on the shape's kind and reads only the
 * fields that kind's factory filled. Boxes are handled in their own axis frame, where they become
 * axis-aligned; capsules are handled as a segment with a radius, so they lean on the segment
 * helpers. Nothing is shared between calls.
 */
#include "engine/physics/shapes.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

WorldShape WorldShape::Sphere(const Vec3& center, float radius) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

WorldShape WorldShape::Box(const Vec3& center, const Quat& rotation, const Vec3& halfExtents) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  // The axes stay unit length and perpendicular only while rotation is normalized; the box
  // conversions below depend on that.
  s.axes[0] = rotation * vec3::right;
  s.axes[1] = rotation * vec3::up;
  s.axes[2] = rotation * vec3::forward;
  s.halfExtents = halfExtents;
  return s;
}

WorldShape WorldShape::Capsule(const Vec3& center, const Vec3& direction, float radius, float halfLength) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = center;
  s.direction = direction;
  s.radius = radius;
  s.halfLength = halfLength;
  return s;
}

Vec3 WorldShape::ToBoxLocal(const Vec3& world) const {
  // Because the axes are orthonormal, three dot products undo the rotation, and FromBoxLocal
  // reverses this exactly but for rounding.
  const Vec3 d = world - center;
  return {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};
}

Vec3 WorldShape::FromBoxLocal(const Vec3& local) const {
  return center + axes[0] * local.x + axes[1] * local.y + axes[2] * local.z;
}

Bounds ShapeBounds(const WorldShape& s) {
  Bounds b;
  switch (s.kind) {
    case ShapeKind::Sphere:
      b.center = s.center;
      b.extents = Vec3(s.radius);
      break;
    case ShapeKind::Box:
      b.center = s.center;
      // Each world extent sums what the three axes reach along it, signs dropped. Half extents (2,
      // 1, 1) turned 45 degrees about y reach 2 * 0.707 + 1 * 0.707 = 2.12 along x.
      b.extents = glm::abs(s.axes[0]) * s.halfExtents.x + glm::abs(s.axes[1]) * s.halfExtents.y +
                  glm::abs(s.axes[2]) * s.halfExtents.z;
      break;
    case ShapeKind::Capsule:
      b.center = s.center;
      b.extents = glm::abs(s.direction) * s.halfLength + Vec3(s.radius);
      break;
  }
  return b;
}

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // A segment this short counts as a point, which avoids dividing by nearly zero.
  if (len2 < 1e-12f) return a;
  // The clamp keeps the answer on the segment: from (0,0,0) to (4,0,0) with p at (5,2,0), t is
  // 20/16 = 1.25, cut to 1, which gives b.
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

void ClosestPointsOnSegments(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3& onP,
                             Vec3& onQ) {
  // Minimises the distance over s along P and t along Q. For P from (0,0,0) to (4,0,0) and Q from
  // (1,1,0) to (1,3,0), s is 16/64 = 0.25 and t is -0.5; t is cut to 0, s is solved again as 0.25,
  // and the points are (1,0,0) and (1,1,0).
  const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a < 1e-12f && e < 1e-12f) {
    onP = p0;
    onQ = q0;
    return;
  }
  if (a < 1e-12f) {
    // P is a point, so s stays 0 and only its projection onto Q is needed.
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e < 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments: any s works; take the middle of the overlap for a steady answer.
      s = denom > 1e-9f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.5f;
      // The best t for the chosen s. If it falls off Q, the nearest end of Q is taken and s must
      // be solved again for that end, since the old s suited a point outside the segment.
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
}

Vec3 ShapeClosestPoint(const WorldShape& s, const Vec3& p) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const Vec3 d = p - s.center;
      const float len2 = glm::dot(d, d);
      // Returning early also keeps a point at the centre from dividing by zero.
      if (len2 <= s.radius * s.radius) return p;
      return s.center + d * (s.radius / std::sqrt(len2));
    }
    case ShapeKind::Box: {
      // Clamping each local coordinate leaves inside points where they are and moves outside ones
      // to the nearest face, edge or corner.
      const Vec3 local = glm::clamp(s.ToBoxLocal(p), -s.halfExtents, s.halfExtents);
      return s.FromBoxLocal(local);
    }
    case ShapeKind::Capsule: {
      const Vec3 c = ClosestPointOnSegment(s.SegmentStart(), s.SegmentEnd(), p);
      const Vec3 d = p - c;
      const float len2 = glm::dot(d, d);
      if (len2 <= s.radius * s.radius) return p;
      return c + d * (s.radius / std::sqrt(len2));
    }
  }
  return p;
}

WorldShape Translated(const WorldShape& s, const Vec3& offset) {
  WorldShape out = s;
  // The other fields are relative to the centre, so moving it moves the whole shape.
  out.center += offset;
  return out;
}

namespace {

// Entry distance into a sphere, or a negative value; origins inside do not count.
float RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d) {
  // Solves t² + 2bt + k = 0, which holds only for a unit d. Radius 1 at the origin, seen from z =
  // -3 along +z, gives b = -3, k = 8, disc = 1 and an entry at 3 - 1 = 2.
  const Vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float k = glm::dot(m, m) - r * r;
  if (k <= 0.0f) return -1.0f;
  // The origin is outside and the ray points away from the centre.
  if (b > 0.0f) return -1.0f;
  const float disc = b * b - k;
  if (disc < 0.0f) return -1.0f;
  return -b - std::sqrt(disc);
}

bool RayBox(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, RayHitInfo& hit) {
  const Vec3 o = s.ToBoxLocal(origin);
  const Vec3 d{glm::dot(dir, s.axes[0]), glm::dot(dir, s.axes[1]), glm::dot(dir, s.axes[2])};
  const Vec3& h = s.halfExtents;
  // Without this, an origin exactly on a face and heading inward would report a hit at distance 0.
  if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return false;
  // Narrows the interval in which the ray is within all three slabs. Starting tExit at maxDistance
  // makes a box that is entered too late fail the same tEnter > tExit test as a miss.
  float tEnter = -1e30f, tExit = maxDistance;
  int entryAxis = -1;
  float entrySign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab is inside it for its whole length or never; dividing here could
    // give infinity or NaN.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
    float sign = -1.0f;  // entering through the face at -h
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      entryAxis = i;
      entrySign = sign;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return false;
  }
  // A negative entry means the box lies behind the origin.
  if (entryAxis < 0 || tEnter < 0.0f) return false;
  const float tMin = tEnter;
  hit.distance = tMin;
  hit.point = origin + dir * tMin;
  hit.normal = s.axes[entryAxis] * entrySign;
  return true;
}

bool RayCapsule(const WorldShape& s, const Vec3& o, const Vec3& d, float maxDistance, RayHitInfo& hit) {
  const Vec3 a = s.SegmentStart(), b = s.SegmentEnd();
  const float r = s.radius;
  const Vec3 inside = o - ClosestPointOnSegment(a, b, o);
  if (glm::dot(inside, inside) <= r * r) return false;

  float best = -1.0f;
  Vec3 normal{0.0f};
  const float length = 2.0f * s.halfLength;
  const Vec3& u = s.direction;
  if (length > 1e-6f) {
    const Vec3 m = o - a;
    // Removing the parts along the axis turns the side into a circle of radius r in two
    // dimensions. A ray parallel to the axis has nothing left and can enter only through a cap.
    const Vec3 dPerp = d - u * glm::dot(d, u);
    const Vec3 mPerp = m - u * glm::dot(m, u);
    const float qa = glm::dot(dPerp, dPerp);
    if (qa > 1e-12f) {
      const float qb = glm::dot(mPerp, dPerp);
      const float qc = glm::dot(mPerp, mPerp) - r * r;
      const float disc = qb * qb - qa * qc;
      if (disc >= 0.0f) {
        const float t = (-qb - std::sqrt(disc)) / qa;
        const float along = glm::dot(m, u) + t * glm::dot(d, u);
        // The side formula describes an endless cylinder, so hits beyond the segment's ends are
        // left to the caps.
        if (t >= 0.0f && along >= 0.0f && along <= length) {
          best = t;
          // The perpendicular offset at the hit has length r, so dividing by r makes it a unit
          // normal.
          normal = (mPerp + dPerp * t) / r;
        }
      }
    }
  }
  // Both cap spheres lie within the capsule, so neither can be entered before the capsule itself;
  // the smallest distance is therefore the true entry.
  for (const Vec3& c : {a, b}) {
    const float t = RaySphere(c, r, o, d);
    if (t >= 0.0f && (best < 0.0f || t < best)) {
      best = t;
      normal = Normalized(o + d * t - c);
    }
  }
  if (best < 0.0f || best > maxDistance) return false;
  hit.distance = best;
  hit.point = o + d * best;
  hit.normal = normal;
  return true;
}

}  // namespace

// The direction must already be unit length. On a miss hit is left untouched, and a hit exactly at
// maxDistance counts.
bool RaycastShape(const WorldShape& s, const Vec3& origin, const Vec3& direction, float maxDistance,
                  RayHitInfo& hit) {
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const float t = RaySphere(s.center, s.radius, origin, direction);
      if (t < 0.0f || t > maxDistance) return false;
      hit.distance = t;
      hit.point = origin + direction * t;
      hit.normal = Normalized(hit.point - s.center);
      return true;
    }
    case ShapeKind::Box:
      return RayBox(s, origin, direction, maxDistance, hit);
    case ShapeKind::Capsule:
      return RayCapsule(s, origin, direction, maxDistance, hit);
  }
  return false;
}

}  // namespace engine
