/*
 * Keeps both ends of a join in step: adding or removing a connection here also adds or removes the
 * matching entry on the spline, through Attach and Detach. References that have gone null are
 * pruned when the list is read through connections().
 */
#include "engine/spline/node.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/spline/spline_computer.hpp"

namespace engine {

bool Node::AddConnection(SplineComputer* spline, int pointIndex) {
  if (!spline) {
    log::Warning("Node '" + name() + "': connection to no spline ignored");
    return false;
  }
  // With 4 points, indices 0 to 3 are accepted.
  if (pointIndex < 0 || pointIndex >= spline->pointCount()) {
    log::Warning("Node '" + name() + "': point " + std::to_string(pointIndex) + " is not on spline '" +
                 spline->name() + "' (" + std::to_string(spline->pointCount()) +
                 " points); connection ignored");
    return false;
  }
  for (const auto& c : connections())
    if (c.spline == spline && c.pointIndex == pointIndex) {
      log::Warning("Node '" + name() + "': already joins '" + spline->name() + "' at point " +
                   std::to_string(pointIndex) + "; ignored");
      return false;
    }
  connections_.push_back({Ref<SplineComputer>(spline), pointIndex});
  spline->Attach(this, pointIndex);
  return true;
}

void Node::RemoveConnection(SplineComputer* spline, int pointIndex) {
  auto it = std::find_if(connections_.begin(), connections_.end(), [&](const Connection& c) {
    return c.spline == spline && c.pointIndex == pointIndex;
  });
  if (it == connections_.end()) return;
  // The entry goes before the spline is told. When the call comes from SplineComputer::OnDestroy,
  // the Detach below finds nothing and does nothing.
  connections_.erase(it);
  if (spline) spline->Detach(this, pointIndex);
}

void Node::ClearConnections() {
  std::vector<Connection> old;
  old.swap(connections_);
  for (auto& c : old)
    if (SplineComputer* s = c.spline.Get()) s->Detach(this, c.pointIndex);
}

const std::vector<Node::Connection>& Node::connections() const {
  // Pruning shifts later entries down: if connection 0 of three dies, old index 2 becomes 1. Don't
  // keep an index or a reference into the list across calls.
  std::erase_if(connections_, [](const Connection& c) { return !c.spline; });
  return connections_;
}

// A spline may join the node at several points, so this index needn't be the only match.
int Node::ConnectionIndex(const SplineComputer* spline) const {
  const auto& list = connections();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].spline.Get() == spline) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
