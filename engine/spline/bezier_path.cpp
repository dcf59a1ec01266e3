/*
 * Turns control points into cubic pieces and answers distance queries through the curve's
 * arc-length table. Through only computes handles and then uses the same constructor, so both
 * routes share its trimming and its handling of up. The points and the curve are set together
 * there and must stay in step.
 */
#include "engine/spline/bezier_path.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {

BezierPath::BezierPath(std::vector<Vec3> controlPoints, const Vec3& up) : points_(std::move(controlPoints)) {
  const Vec3 n = Normalized(up);
  up_ = SqrMagnitude(n) > 0.0f ? n : vec3::up;
  // The test for 4 points also keeps size() - 1 from wrapping on an empty list.
  const std::size_t segments = points_.size() >= 4 ? (points_.size() - 1) / 3 : 0;
  // 9 points give 2 segments and keep 7; 3 points give none and keep 1, which the path then holds
  // as a fixed position.
  const std::size_t usable = segments > 0 ? segments * 3 + 1 : std::min<std::size_t>(points_.size(), 1);
  if (usable != points_.size()) {
    log::Warning("BezierPath: " + std::to_string(points_.size()) +
                 " control points is not 3n + 1; using the first " + std::to_string(usable));
    points_.resize(usable);
  }
  std::vector<CubicCurve::Piece> pieces;
  pieces.reserve(segments);
  for (std::size_t s = 0; s < segments; ++s)
    pieces.push_back(
        CubicCurve::Piece::Bezier(points_[3 * s], points_[3 * s + 1], points_[3 * s + 2], points_[3 * s + 3]));
  curve_.Build(std::move(pieces));
}

BezierPath BezierPath::Through(const std::vector<Vec3>& anchors, const Vec3& up) {
  const std::size_t n = anchors.size();
  if (n < 2) return BezierPath(anchors, up);
  std::vector<Vec3> points;
  points.reserve(3 * (n - 1) + 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec3& a = anchors[i];
    const Vec3& b = anchors[i + 1];
    const float third = Distance(a, b) / 3.0f;
    // Both segments meeting at an anchor use the direction between its two neighbours, so the path
    // has no corner there. For anchors (0,0,0), (3,0,0), (3,0,3), the handles around the middle
    // one both lie along (0.71,0,0.71). End anchors have one neighbour and aim straight at it.
    const Vec3 outDir = Normalized(i > 0 ? b - anchors[i - 1] : b - a);
    const Vec3 inDir = Normalized(i + 2 < n ? anchors[i + 2] - a : b - a);
    points.push_back(a);
    points.push_back(a + outDir * third);
    points.push_back(b - inDir * third);
  }
  points.push_back(anchors.back());
  return BezierPath(std::move(points), up);
}

Vec3 BezierPath::GetPointAtDistance(float distance) const {
  if (curve_.empty()) return points_.empty() ? vec3::zero : points_.front();
  return curve_.Position(curve_.Locate(distance));
}

Vec3 BezierPath::GetDirectionAtDistance(float distance) const {
  if (curve_.empty()) return vec3::forward;
  return curve_.Tangent(curve_.Locate(distance));
}

Quat BezierPath::GetRotationAtDistance(float distance) const {
  return LookRotation(GetDirectionAtDistance(distance), up_);
}

float BezierPath::GetClosestDistanceAlongPath(const Vec3& point) const {
  return static_cast<float>(curve_.NearestDistance(point));
}

}  // namespace engine
