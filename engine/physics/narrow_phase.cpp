#include "engine/physics/narrow_phase.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

void SinglePoint(Contact& out) {
  out.pointCount = 1;
  out.points[0] = out.point;
  out.depths[0] = out.depth;
}

void SphereSphere(const Vec3& ca, float ra, const Vec3& cb, float rb, Contact& out) {
  const Vec3 d = ca - cb;
  const float dist = glm::length(d);
  out.normal = dist > 1e-6f ? d / dist : vec3::up;
  out.depth = ra + rb - dist;
  out.point = cb + out.normal * (rb - out.depth * 0.5f);
  SinglePoint(out);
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
  } else {  // the centre is inside: leave through the nearest face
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
  SinglePoint(out);
}

float BoxSignedDistance(const WorldShape& box, const Vec3& p) {
  const Vec3 q = glm::abs(box.ToBoxLocal(p)) - box.halfExtents;
  const float outside = glm::length(glm::max(q, Vec3(0.0f)));
  const float inside = std::min(std::max({q.x, q.y, q.z}), 0.0f);
  return outside + inside;
}

// A golden-section search for the point of the segment p0..p1 nearest a box (the distance
// along it is convex): each Narrow() shrinks the bracket [lo, hi] by the golden ratio.
struct SegmentBoxSearch {
  SegmentBoxSearch(const WorldShape& box, const Vec3& p0, const Vec3& p1) : box(box), p0(p0), p1(p1) {
    f1 = Distance(x1);
    f2 = Distance(x2);
  }
  Vec3 At(float t) const { return p0 + (p1 - p0) * t; }
  float Distance(float t) const { return BoxSignedDistance(box, At(t)); }
  void Narrow() {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = Distance(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = Distance(x2);
    }
  }

  static constexpr float kGolden = 0.6180340f;
  const WorldShape& box;
  Vec3 p0, p1;
  float lo = 0.0f, hi = 1.0f;
  float x1 = 1.0f - kGolden, x2 = kGolden;
  float f1 = 0.0f, f2 = 0.0f;
};

// Capsule a against box b. The distance from a convex box along the segment is convex, so a
// golden-section search finds the deepest point; the two ends are contact points as well when
// they touch, so that a capsule lying on a box rests on both.
void CapsuleBox(const WorldShape& cap, const WorldShape& box, float margin, Contact& out) {
  const Vec3 p0 = cap.SegmentStart(), p1 = cap.SegmentEnd();
  auto at = [&](float t) { return p0 + (p1 - p0) * t; };
  SegmentBoxSearch search(box, p0, p1);
  for (int i = 0; i < 36; ++i) search.Narrow();
  const float ts[3] = {0.5f * (search.lo + search.hi), 0.0f, 1.0f};
  Contact found[3];
  for (int i = 0; i < 3; ++i) SphereBox(at(ts[i]), cap.radius, box, found[i]);
  int best = 0;
  for (int i = 1; i < 3; ++i)
    if (found[i].depth > found[best].depth) best = i;
  out = found[best];
  out.pointCount = 0;
  Vec3 sum{0.0f};
  const float length = glm::length(p1 - p0);
  for (int i = 0; i < 3; ++i) {
    if (found[i].depth < -margin) continue;
    if (i == 0 && length * std::min(ts[0], 1.0f - ts[0]) < 0.05f * cap.radius) continue;  // an end already
    out.points[out.pointCount] = found[i].point;
    out.depths[out.pointCount] = found[i].depth;
    sum += found[i].point;
    ++out.pointCount;
  }
  if (out.pointCount == 0) {
    SinglePoint(out);
  } else {
    out.point = sum / static_cast<float>(out.pointCount);
  }
}

// Whether a capsule touches a box, without contact points. Along the segment the distance
// from the box is convex and changes by at most the distance moved, so the search stops as soon
// as some point is near enough, or the bracket left is too short to get near enough.
bool CapsuleTouchesBox(const WorldShape& cap, const WorldShape& box) {
  const Vec3 p0 = cap.SegmentStart(), p1 = cap.SegmentEnd();
  const float r = cap.radius;
  const float length = glm::length(p1 - p0);
  SegmentBoxSearch search(box, p0, p1);
  for (int i = 0; i < 40; ++i) {
    const float best = std::min(search.f1, search.f2);
    if (best <= r) return true;
    if (best - r > (search.hi - search.lo) * length) return false;
    search.Narrow();
  }
  return std::min({search.f1, search.f2, BoxSignedDistance(box, p0), BoxSignedDistance(box, p1)}) <= r;
}

// The face of a box whose outward normal is closest to dir.
struct Face {
  Vec3 center, normal, u, v;  // u and v: unit axes along the face
  float hu, hv;
  Vec3 corners[4];  // in order around the face
};

Face FaceOf(const WorldShape& box, const Vec3& dir) {
  int k = 0;
  float best = -1.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = std::abs(glm::dot(box.axes[i], dir));
    if (d > best) {
      best = d;
      k = i;
    }
  }
  const float sign = glm::dot(box.axes[k], dir) < 0.0f ? -1.0f : 1.0f;
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  Face f;
  f.normal = box.axes[k] * sign;
  f.center = box.center + f.normal * box.halfExtents[k];
  f.u = box.axes[i];
  f.v = box.axes[j];
  f.hu = box.halfExtents[i];
  f.hv = box.halfExtents[j];
  const Vec3 du = f.u * f.hu, dv = f.v * f.hv;
  f.corners[0] = f.center + du + dv;
  f.corners[1] = f.center + du - dv;
  f.corners[2] = f.center - du - dv;
  f.corners[3] = f.center - du + dv;
  return f;
}

// Clips a convex polygon (at most 8 points) to the slab |dot(p - center, axis)| <= half.
int ClipToSlab(const Vec3* in, int n, Vec3* out, const Vec3& center, const Vec3& axis, float half) {
  Vec3 once[Contact::kMaxPoints + 4];
  const Vec3* src = in;
  int m = n;
  int count = 0;
  for (int pass = 0; pass < 2 && m > 0; ++pass) {
    const float sign = pass == 0 ? 1.0f : -1.0f;
    Vec3* dst = pass == 0 ? once : out;
    count = 0;
    for (int a = 0; a < m; ++a) {
      const Vec3& p = src[a];
      const Vec3& q = src[(a + 1) % m];
      const float dp = sign * glm::dot(p - center, axis) - half;
      const float dq = sign * glm::dot(q - center, axis) - half;
      if (dp <= 0.0f) dst[count++] = p;
      if ((dp < 0.0f) != (dq < 0.0f) && dp != dq) dst[count++] = p + (q - p) * (dp / (dp - dq));
    }
    src = dst;
    m = count;
  }
  return count;
}

// Contact points of two boxes whose separating axis is a face normal: the incident box's face
// that looks most towards the reference face, clipped to it, keeping the points below it.
// m is the reference face's outward normal, towards the incident box.
void FaceContact(const WorldShape& reference, const WorldShape& incident, const Vec3& m, float margin,
                 Contact& out) {
  const Face ref = FaceOf(reference, m);
  const Face inc = FaceOf(incident, -m);
  Vec3 polygon[Contact::kMaxPoints + 4], clipped[Contact::kMaxPoints + 4];
  int n = ClipToSlab(inc.corners, 4, polygon, ref.center, ref.u, ref.hu);
  n = n > 0 ? ClipToSlab(polygon, n, clipped, ref.center, ref.v, ref.hv) : 0;
  out.pointCount = 0;
  Vec3 sum{0.0f};
  for (int i = 0; i < n && out.pointCount < Contact::kMaxPoints; ++i) {
    const float depth = glm::dot(ref.center - clipped[i], ref.normal);
    if (depth < -margin) continue;
    const Vec3 point = clipped[i] + ref.normal * (depth * 0.5f);
    out.points[out.pointCount] = point;
    out.depths[out.pointCount] = depth;
    sum += point;
    ++out.pointCount;
  }
  if (out.pointCount == 0) {
    out.point = inc.center;
    SinglePoint(out);
    return;
  }
  out.point = sum / static_cast<float>(out.pointCount);
}

// The edge of a box along axes[axis] that lies furthest along dir.
void SupportEdge(const WorldShape& box, int axis, const Vec3& dir, Vec3& from, Vec3& to) {
  Vec3 mid = box.center;
  for (int k = 0; k < 3; ++k)
    if (k != axis)
      mid += box.axes[k] * (box.halfExtents[k] * (glm::dot(box.axes[k], dir) < 0.0f ? -1.0f : 1.0f));
  from = mid - box.axes[axis] * box.halfExtents[axis];
  to = mid + box.axes[axis] * box.halfExtents[axis];
}

// Separating axes: the three faces of each box and the nine edge pairs.
bool BoxBox(const WorldShape& a, const WorldShape& b, float margin, Contact* out) {
  const Vec3 d = a.center - b.center;
  float bestScore = std::numeric_limits<float>::max();
  float bestOverlap = 0.0f;
  Vec3 bestAxis = vec3::up;
  int bestKind = 0;  // 0..2: a face of a, 3..5: a face of b, 6..14: edge pair (i, j)
  auto test = [&](Vec3 axis, int kind) {
    const bool edge = kind >= 6;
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
    // Ties go to a's faces, then b's, then edges, so that nearly parallel faces keep one
    // reference face from step to step.
    const float score = kind < 3 ? overlap : kind < 6 ? overlap * 1.02f + 5e-4f : overlap * 1.05f + 1e-3f;
    if (score < bestScore) {
      bestScore = score;
      bestOverlap = overlap;
      bestAxis = dist < 0.0f ? -axis : axis;
      bestKind = kind;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axes[i], i)) return false;
  for (int i = 0; i < 3; ++i)
    if (!test(b.axes[i], 3 + i)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!test(glm::cross(a.axes[i], b.axes[j]), 6 + i * 3 + j)) return false;
  if (!out) return true;

  out->normal = bestAxis;
  out->depth = bestOverlap;
  if (bestKind < 3) {
    FaceContact(a, b, -bestAxis, margin, *out);
  } else if (bestKind < 6) {
    FaceContact(b, a, bestAxis, margin, *out);
  } else {  // edge across edge: the middle of their closest points
    const int i = (bestKind - 6) / 3, j = (bestKind - 6) % 3;
    Vec3 a0, a1, b0, b1, onA, onB;
    SupportEdge(a, i, -bestAxis, a0, a1);
    SupportEdge(b, j, bestAxis, b0, b1);
    ClosestPointsOnSegments(a0, a1, b0, b1, onA, onB);
    out->point = (onA + onB) * 0.5f;
    SinglePoint(*out);
  }
  return true;
}

// Whether two boxes overlap, touching counting: the same fifteen axes as BoxBox, worked in a's
// frame so that each costs a few multiplications (no contact is built).
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
  const Vec3 d = b.center - a.center;
  // The spheres around and inside each box settle most pairs without the axes.
  const float d2 = glm::dot(d, d);
  const float outer = glm::length(a.halfExtents) + glm::length(b.halfExtents);
  if (d2 > outer * outer * (1.0f + 1e-4f)) return false;
  const float inner = std::min({a.halfExtents.x, a.halfExtents.y, a.halfExtents.z}) +
                      std::min({b.halfExtents.x, b.halfExtents.y, b.halfExtents.z});
  if (d2 < inner * inner * (1.0f - 1e-4f)) return true;
  float r[3][3], ar[3][3], t[3];
  const float* ha = &a.halfExtents.x;
  const float* hb = &b.halfExtents.x;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      ar[i][j] = std::abs(r[i][j]);
    }
    t[i] = glm::dot(d, a.axes[i]);
  }
  for (int i = 0; i < 3; ++i)
    if (std::abs(t[i]) > ha[i] + hb[0] * ar[i][0] + hb[1] * ar[i][1] + hb[2] * ar[i][2]) return false;
  for (int j = 0; j < 3; ++j) {
    const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(dist) > ha[0] * ar[0][j] + ha[1] * ar[1][j] + ha[2] * ar[2][j] + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      if (1.0f - ar[i][j] * ar[i][j] < 1e-10f) continue;  // parallel edges: no axis
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      const float rb = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

void Flip(Contact& c) { c.normal = -c.normal; }

}  // namespace

bool Collide(const WorldShape& a, const WorldShape& b, float margin, Contact& out) {
  using K = ShapeKind;
  switch (a.kind) {
    case K::Sphere:
      switch (b.kind) {
        case K::Sphere:
          SphereSphere(a.center, a.radius, b.center, b.radius, out);
          break;
        case K::Capsule:
          SphereSphere(a.center, a.radius, ClosestPointOnSegment(b.SegmentStart(), b.SegmentEnd(), a.center),
                       b.radius, out);
          break;
        case K::Box:
          SphereBox(a.center, a.radius, b, out);
          break;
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
        case K::Box:
          CapsuleBox(a, b, margin, out);
          break;
      }
      break;
    case K::Box:
      switch (b.kind) {
        case K::Sphere:
          SphereBox(b.center, b.radius, a, out);
          Flip(out);
          break;
        case K::Capsule:
          CapsuleBox(b, a, margin, out);
          Flip(out);
          break;
        case K::Box:
          return BoxBox(a, b, margin, &out);
      }
      break;
  }
  return out.depth >= -margin;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxesOverlap(a, b);
  if (a.kind == ShapeKind::Capsule && b.kind == ShapeKind::Box) return CapsuleTouchesBox(a, b);
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Capsule) return CapsuleTouchesBox(b, a);
  Contact c;
  return Collide(a, b, 0.0f, c);
}

}  // namespace engine
