/*
 * Turns control points into a chain of cubic pieces and answers queries by arc length. Replacing
 * the points rebuilds the chain, while changing the up direction only alters later samples.
 * Percent queries become distances, and EvaluateAtDistance does the sampling for both forms.
 */
#include "engine/spline/spline.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Knot step of the centripetal parameterisation; a tiny floor keeps repeated points finite.
float KnotStep(const Vec3& a, const Vec3& b) { return std::max(std::sqrt(Distance(a, b)), 1e-4f); }

Vec3 UnitOrUp(const Vec3& v) {
  const Vec3 n = Normalized(v);
  return SqrMagnitude(n) > 0.0f ? n : vec3::up;
}

}  // namespace

Spline::Spline(std::vector<Vec3> points, const Vec3& up) : points_(std::move(points)), up_(UnitOrUp(up)) {
  Rebuild();
}

void Spline::SetPoints(std::vector<Vec3> points) {
  points_ = std::move(points);
  Rebuild();
}

void Spline::SetUp(const Vec3& up) { up_ = UnitOrUp(up); }

void Spline::Rebuild() {
  const std::size_t n = points_.size();
  std::vector<CubicCurve::Piece> pieces;
  if (n >= 2) pieces.reserve(n - 1);
  // Each piece from P1 to P2 as a cubic Hermite with the centripetal Catmull-Rom tangents; the
  // missing neighbours at the ends are mirrored so that the curve leaves its end points straight.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3 p1 = points_[i];
    const Vec3 p2 = points_[i + 1];
    // With only the points 0 and 3 on a line, the mirrored neighbours are -3 and 6, and both
    // tangents come out as 3, which gives a straight segment.
    const Vec3 p0 = i > 0 ? points_[i - 1] : 2.0f * p1 - p2;
    const Vec3 p3 = i + 2 < n ? points_[i + 2] : 2.0f * p2 - p1;
    const float d01 = KnotStep(p0, p1), d12 = KnotStep(p1, p2), d23 = KnotStep(p2, p3);
    // The final factor d12 converts a slope per knot unit into one per piece. For points 0, 1, 5
    // on a line the steps are 1 and 2; the slope at 1 is 1 - 5/3 + 2 = 4/3, so the tangent is 4/3
    // in the first piece and 8/3 in the second.
    const Vec3 m1 = ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
    const Vec3 m2 = ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
    pieces.push_back(CubicCurve::Piece::Hermite(p1, m1, p2, m2));
  }
  curve_.Build(std::move(pieces));
}

double Spline::PointDistance(int index) const {
  if (points_.size() < 2) return 0.0;
  // Four points make three pieces, so index 3 asks for the start just past the last piece, meaning
  // the end of the curve.
  return curve_.PieceStart(static_cast<std::size_t>(std::clamp(index, 0, pointCount() - 1)));
}

double Spline::PointPercent(int index) const {
  return length() > 0.0 ? PointDistance(index) / length() : 0.0;
}

double Spline::DistanceToPercent(double distance) const {
  return length() > 0.0 ? std::clamp(distance / length(), 0.0, 1.0) : 0.0;
}

double Spline::PercentToDistance(double percent) const { return std::clamp(percent, 0.0, 1.0) * length(); }

SplineSample Spline::EvaluateAtDistance(double distance, std::uint32_t* hint) const {
  SplineSample out;
  out.up = up_;
  // Fewer than two points give no pieces, so this must return before Locate is reached.
  if (curve_.empty()) {
    if (!points_.empty()) out.position = points_.front();
    out.rotation = LookRotation(out.forward, up_);
    return out;
  }
  out.distance = std::clamp(distance, 0.0, length());
  // Repeated points can give pieces with no length; the test avoids dividing by zero.
  out.percent = length() > 0.0 ? out.distance / length() : 0.0;
  const CubicCurve::Location at = curve_.Locate(out.distance, hint);
  out.position = curve_.Position(at);
  out.forward = curve_.Tangent(at);
  out.rotation = LookRotation(out.forward, up_);
  return out;
}

SplineSample Spline::Evaluate(double percent) const {
  return EvaluateAtDistance(std::clamp(percent, 0.0, 1.0) * length());
}

double Spline::Project(const Vec3& point) const { return DistanceToPercent(curve_.NearestDistance(point)); }

}  // namespace engine
