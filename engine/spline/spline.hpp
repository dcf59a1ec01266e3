// A smooth curve through authored control points (centripetal Catmull-Rom, so it passes through
// every point without loops or cusps), with an arc-length table.
//
// A percent is a fraction of the arc length: percent 0.5 is half-way along the curve by distance,
// not by point index. Points are in whatever space the owner chooses; the curve is computed in it.
// A spline with one point is that point (length 0); an empty one sits at the origin.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/spline/cubic_curve.hpp"

namespace engine {

// One evaluation of a spline.
struct SplineSample {
  Vec3 position{0.0f};
  Vec3 forward = vec3::forward;  // unit tangent towards the end
  Vec3 up = vec3::up;
  Quat rotation = Identity();  // +z along forward, +y towards up
  double percent = 0.0;
  double distance = 0.0;  // from the start, along the arc
};

class Spline {
 public:
  // Travel along a spline: forward runs from the start (percent 0) towards the end (percent 1).
  enum Direction : int { Backward = -1, Forward = 1 };

  Spline() = default;
  explicit Spline(std::vector<Vec3> points, const Vec3& up = vec3::up);

  // Replaces the control points and rebuilds the curve and its arc-length table.
  void SetPoints(std::vector<Vec3> points);
  const std::vector<Vec3>& points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }
  // The up direction that rotations keep their +y closest to.
  const Vec3& up() const { return up_; }
  void SetUp(const Vec3& up);

  double length() const { return curve_.length(); }
  // Percent of the arc at control point index (clamped to the valid range).
  double PointPercent(int index) const;
  double PointDistance(int index) const;
  double DistanceToPercent(double distance) const;  // clamped to 0..1
  double PercentToDistance(double percent) const;   // clamped to 0..length

  // Samples at a percent or a distance; both clamp to the ends.
  SplineSample Evaluate(double percent) const;
  // hint: optional row hint for a caller sampling nearby distances in turn (start it at 0).
  SplineSample EvaluateAtDistance(double distance, std::uint32_t* hint = nullptr) const;
  Vec3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
  Vec3 EvaluateTangent(double percent) const { return Evaluate(percent).forward; }
  Quat EvaluateRotation(double percent) const { return Evaluate(percent).rotation; }

  // The percent of the point of the curve nearest to a point.
  double Project(const Vec3& point) const;

 private:
  void Rebuild();

  std::vector<Vec3> points_;
  Vec3 up_ = vec3::up;
  CubicCurve curve_;
};

}  // namespace engine
