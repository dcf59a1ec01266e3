#include "engine/spline/spline.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Arc-table rows per segment: about one every 0.2 units of chord, within bounds.
constexpr float kRowSpacing = 0.2f;
constexpr int kMinRows = 8;
constexpr int kMaxRows = 512;

// Knot step of the centripetal parameterisation; a tiny floor keeps repeated points finite.
float KnotStep(const Vec3& a, const Vec3& b) { return std::max(std::sqrt(Distance(a, b)), 1e-4f); }

}  // namespace

Spline::Spline(std::vector<Vec3> points, const Vec3& up) : points_(std::move(points)) {
  const Vec3 n = Normalized(up);
  up_ = SqrMagnitude(n) > 0.0f ? n : vec3::up;
  Rebuild();
}

void Spline::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  Rebuild();
}

void Spline::SetUp(const Vec3& up) {
  const Vec3 n = Normalized(up);
  up_ = SqrMagnitude(n) > 0.0f ? n : vec3::up;
}

void Spline::Rebuild() {
  segments_.clear();
  table_.clear();
  pointDistance_.assign(points_.size(), 0.0);
  length_ = 0.0;
  const std::size_t n = points_.size();
  if (n < 2) return;

  // Each piece from P1 to P2 as a cubic Hermite with the centripetal Catmull-Rom tangents; the
  // missing neighbours at the ends are mirrored so the curve leaves the end points straight.
  segments_.reserve(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3 p1 = points_[i];
    const Vec3 p2 = points_[i + 1];
    const Vec3 p0 = i > 0 ? points_[i - 1] : 2.0f * p1 - p2;
    const Vec3 p3 = i + 2 < n ? points_[i + 2] : 2.0f * p2 - p1;
    const float d01 = KnotStep(p0, p1), d12 = KnotStep(p1, p2), d23 = KnotStep(p2, p3);
    Vec3 m1 = (p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12;
    Vec3 m2 = (p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23;
    m1 *= d12;
    m2 *= d12;
    Segment s;
    s.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
    s.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
    s.c = m1;
    s.d = p1;
    segments_.push_back(s);
  }

  for (std::uint32_t si = 0; si < segments_.size(); ++si) {
    const Segment& s = segments_[si];
    pointDistance_[si] = length_;
    const float chord = Distance(points_[si], points_[si + 1]);
    const int rows = std::clamp(static_cast<int>(std::ceil(chord / kRowSpacing)), kMinRows, kMaxRows);
    Vec3 previous = s.d;
    for (int r = 0; r < rows; ++r) {
      const float u = static_cast<float>(r) / static_cast<float>(rows);
      const Vec3 p = s.Position(u);
      length_ += Distance(previous, p);
      previous = p;
      table_.push_back({length_, p, si, u});
    }
    length_ += Distance(previous, s.Position(1.0f));
  }
  const std::uint32_t last = static_cast<std::uint32_t>(segments_.size() - 1);
  table_.push_back({length_, points_.back(), last, 1.0f});
  pointDistance_[n - 1] = length_;
}

double Spline::PointDistance(int index) const {
  if (pointDistance_.empty()) return 0.0;
  return pointDistance_[std::clamp<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), 0,
                                                 pointDistance_.size() - 1)];
}

double Spline::PointPercent(int index) const {
  return length_ > 0.0 ? PointDistance(index) / length_ : 0.0;
}

double Spline::DistanceToPercent(double distance) const {
  return length_ > 0.0 ? std::clamp(distance / length_, 0.0, 1.0) : 0.0;
}

double Spline::PercentToDistance(double percent) const { return std::clamp(percent, 0.0, 1.0) * length_; }

void Spline::Locate(double distance, std::uint32_t& segment, float& u) const {
  // The first row beyond the distance; the answer lies between it and the row before.
  const auto it = std::upper_bound(table_.begin(), table_.end(), distance,
                                   [](double d, const ArcSample& row) { return d < row.distance; });
  if (it == table_.begin()) {
    segment = 0;
    u = 0.0f;
    return;
  }
  if (it == table_.end()) {
    segment = table_.back().segment;
    u = 1.0f;
    return;
  }
  const ArcSample& lo = *(it - 1);
  const ArcSample& hi = *it;
  const float uHi = hi.segment == lo.segment ? hi.u : 1.0f;
  const double span = hi.distance - lo.distance;
  const float f = span > 0.0 ? static_cast<float>((distance - lo.distance) / span) : 0.0f;
  segment = lo.segment;
  u = lo.u + (uHi - lo.u) * f;
}

SplineSample Spline::SampleAt(std::uint32_t segment, float u, double distance) const {
  SplineSample out;
  out.up = up_;
  out.distance = distance;
  out.percent = length_ > 0.0 ? distance / length_ : 0.0;
  const Segment& s = segments_[segment];
  out.position = s.Position(u);
  Vec3 tangent = s.Derivative(u);
  if (SqrMagnitude(tangent) < 1e-12f) tangent = points_[segment + 1] - points_[segment];
  if (SqrMagnitude(tangent) < 1e-12f) tangent = vec3::forward;  // a piece of zero length
  out.forward = Normalized(tangent);
  out.rotation = LookRotation(out.forward, up_);
  return out;
}

SplineSample Spline::EvaluateAtDistance(double distance) const {
  if (segments_.empty()) {
    SplineSample out;
    out.up = up_;
    out.rotation = LookRotation(vec3::forward, up_);
    if (!points_.empty()) out.position = points_.front();
    return out;
  }
  const double d = std::clamp(distance, 0.0, length_);
  std::uint32_t segment = 0;
  float u = 0.0f;
  Locate(d, segment, u);
  return SampleAt(segment, u, d);
}

SplineSample Spline::Evaluate(double percent) const {
  return EvaluateAtDistance(std::clamp(percent, 0.0, 1.0) * length_);
}

double Spline::Project(const Vec3& point) const {
  if (table_.size() < 2 || length_ <= 0.0) return 0.0;
  // Nearest point of the table's polyline; its rows are dense enough for the game's needs.
  double best = -1.0;
  double bestDistance = 0.0;
  for (std::size_t i = 0; i + 1 < table_.size(); ++i) {
    const Vec3 a = table_[i].position;
    const Vec3 ab = table_[i + 1].position - a;
    const float len2 = SqrMagnitude(ab);
    const float t = len2 > 0.0f ? Clamp01(glm::dot(point - a, ab) / len2) : 0.0f;
    const double d2 = SqrMagnitude(a + ab * t - point);
    if (best < 0.0 || d2 < best) {
      best = d2;
      bestDistance = table_[i].distance + (table_[i + 1].distance - table_[i].distance) * t;
    }
  }
  return DistanceToPercent(bestDistance);
}

}  // namespace engine
