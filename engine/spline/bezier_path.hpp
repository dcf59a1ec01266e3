// A path of cubic Bezier segments, walked by distance: the point and rotation at a distance,
// holding at the start before it and at the end past it. A plain value: copy it freely (a copy
// is independent of the original).
//
// Control points run anchor, handle, handle, anchor, handle, handle, anchor...: 3n + 1 points for
// n segments. Through() places the handles itself for a smooth path through given anchors.
#pragma once

#include <vector>

#include "engine/math/math.hpp"
#include "engine/spline/cubic_curve.hpp"

namespace engine {

class BezierPath {
 public:
  BezierPath() = default;
  // Control points in the layout above. A count that is not 3n + 1 is cut back to the last full
  // segment, with one log line.
  explicit BezierPath(std::vector<Vec3> controlPoints, const Vec3& up = vec3::up);
  // A smooth path through anchors; each handle sits a third of the way to the neighbour along the
  // direction from the previous anchor to the next.
  static BezierPath Through(const std::vector<Vec3>& anchors, const Vec3& up = vec3::up);

  const std::vector<Vec3>& controlPoints() const { return points_; }
  int segmentCount() const { return static_cast<int>(curve_.pieceCount()); }
  float length() const { return static_cast<float>(curve_.length()); }
  const Vec3& up() const { return up_; }

  Vec3 GetPointAtDistance(float distance) const;
  // Unit direction of travel at a distance.
  Vec3 GetDirectionAtDistance(float distance) const;
  // +z along the path, +y as close to up() as it can be.
  Quat GetRotationAtDistance(float distance) const;
  // Distance along the path of the point nearest to point.
  float GetClosestDistanceAlongPath(const Vec3& point) const;

 private:
  std::vector<Vec3> points_;
  Vec3 up_ = vec3::up;
  CubicCurve curve_;
};

}  // namespace engine
