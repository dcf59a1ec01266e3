// A spline placed in the scene. Its control points are local to its object's transform: moving,
// turning or scaling the object moves the curve. Queries answer in world space; the world curve
// is rebuilt when the points or the transform change, so reading it is cheap while both hold.
// A curve built once from the points (SetCurve) is shared rather than rebuilt while the object
// stands untransformed, which is how a scene built again and again keeps its tracks.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline.hpp"

namespace engine {

class SplineComputer : public Component {
 public:
  // Control points in the object's local space.
  void SetPoints(std::vector<Vec3> localPoints);
  // The points of a curve already built through them in the object's local space; its tables are
  // shared, not copied, and serve as the world curve while the transform is the identity.
  void SetCurve(const Spline& localCurve);
  const std::vector<Vec3>& points() const { return localPoints_; }
  int pointCount() const { return static_cast<int>(localPoints_.size()); }

  // The curve in world space.
  const Spline& spline() const;
  // Rises each time the world curve is worked out anew (points or transform changed): a cache of
  // samples of it is current while this stays the same.
  std::uint64_t curveRevision() const {
    spline();
    return revision_;
  }
  double length() const { return spline().length(); }
  SplineSample Evaluate(double percent) const { return spline().Evaluate(percent); }
  Vec3 EvaluatePosition(double percent) const { return spline().EvaluatePosition(percent); }
  double Project(const Vec3& worldPoint) const { return spline().Project(worldPoint); }
  double PointPercent(int index) const { return spline().PointPercent(index); }
  Vec3 PointPosition(int index) const;  // world position of a control point

  // Nodes joined to this spline, ordered by point index (destroyed ones dropped).
  const std::vector<NodeConnection>& nodes() const;

  void OnDestroy() override;

 private:
  friend class Node;
  void Attach(Node* node, int pointIndex);
  void Detach(const Node* node, int pointIndex);

  std::vector<Vec3> localPoints_;
  Spline local_;             // the curve SetCurve gave, when it gave one
  bool hasLocal_ = false;
  mutable std::vector<NodeConnection> nodes_;
  mutable Spline world_;
  mutable Mat4 builtFor_{0.0f};
  mutable std::uint64_t checkedAt_ = 0;  // the change clock when world_ was last known current
  mutable std::uint64_t revision_ = 0;
  mutable bool dirty_ = true;
};

}  // namespace engine
