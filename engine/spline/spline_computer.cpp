/*
 * Stores control points in local space and derives the world curve on demand. The setters only
 * mark it dirty; the next spline() call rebuilds it and raises the revision. The node list mirrors
 * the connections held by Node, which calls Attach and Detach.
 */
#include "engine/spline/spline_computer.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"

namespace engine {

void SplineComputer::OnDestroy() {
  std::vector<NodeConnection> old;
  // RemoveConnection calls back into Detach, which erases from nodes_. Walking a swapped-out copy
  // keeps that from invalidating the loop.
  old.swap(nodes_);
  for (auto& n : old)
    if (Node* node = n.node.Get()) node->RemoveConnection(this, n.pointIndex);
}

void SplineComputer::SetPoints(std::vector<Vec3> localPoints) {
  localPoints_ = std::move(localPoints);
  // A curve from an earlier SetCurve no longer matches the points, so it is dropped along with its
  // flag.
  local_ = Spline();
  hasLocal_ = false;
  dirty_ = true;
}

void SplineComputer::SetCurve(const Spline& localCurve) {
  localPoints_ = localCurve.points();
  local_ = localCurve;
  hasLocal_ = true;
  dirty_ = true;
}

const Spline& SplineComputer::spline() const {
  // Nothing above or at the object moved since the curve was last checked: it still holds.
  const Transform& t = transform();
  if (!dirty_ && t.worldChangeStamp() <= checkedAt_) return world_;
  const Mat4 m = t.localToWorldMatrix();
  // A later stamp only says something moved. An object that moved and came back has the same
  // matrix, so the curve and its revision stay.
  if (dirty_ || m != builtFor_) {
    const Vec3 up = t.up();
    // The up direction must match too, because rotations sampled from local_ use the one it was
    // built with.
    if (hasLocal_ && m == Mat4(1.0f) && up == local_.up()) {
      world_ = local_;
    } else {
      std::vector<Vec3> world;
      world.reserve(localPoints_.size());
      for (const Vec3& p : localPoints_) world.push_back(Vec3(m * Vec4(p, 1.0f)));
      world_ = Spline(std::move(world), up);
    }
    builtFor_ = m;
    dirty_ = false;
    ++revision_;
  }
  // Updated even without a rebuild, so the next call can take the early return.
  checkedAt_ = Transform::ChangeClock();
  return world_;
}

// Transforms the stored point directly, without building the world curve.
Vec3 SplineComputer::PointPosition(int index) const {
  if (localPoints_.empty()) return transform().position();
  const int i = std::clamp(index, 0, pointCount() - 1);
  return transform().TransformPoint(localPoints_[static_cast<std::size_t>(i)]);
}

const std::vector<NodeConnection>& SplineComputer::nodes() const {
  std::erase_if(nodes_, [](const NodeConnection& n) { return !n.node; });
  return nodes_;
}

void SplineComputer::Attach(Node* node, int pointIndex) {
  // Kept ordered by point index; equal indices keep the order they were joined in.
  auto at = std::upper_bound(nodes_.begin(), nodes_.end(), pointIndex,
                             [](int i, const NodeConnection& n) { return i < n.pointIndex; });
  nodes_.insert(at, {Ref<Node>(node), pointIndex});
}

// Finding no match is normal here, as when OnDestroy has already emptied the list.
void SplineComputer::Detach(const Node* node, int pointIndex) {
  auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const NodeConnection& n) {
    return n.node.Get() == node && n.pointIndex == pointIndex;
  });
  if (it != nodes_.end()) nodes_.erase(it);
}

}  // namespace engine
