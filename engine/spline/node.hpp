// Nodes join splines at control points. A node lists its connections, each naming a spline and a
// point index on it; every connected spline in turn knows the nodes on it, so a follower running
// along a spline can tell when it passes one.
//
// Connections hold weak references: a destroyed spline or node simply drops out of the lists.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Node;
class SplineComputer;

// A node met on a follower's spline: the node and the point index it sits at on that spline.
struct NodeConnection {
  Ref<Node> node;
  int pointIndex = 0;
};

class Node : public Component {
 public:
  // One spline joined at this node.
  struct Connection {
    Ref<SplineComputer> spline;
    int pointIndex = 0;
  };

  // Joins spline at pointIndex. A null spline, an index outside its points or a connection that
  // exists already is refused with a log line; returns whether it was added.
  bool AddConnection(SplineComputer* spline, int pointIndex);
  void RemoveConnection(SplineComputer* spline, int pointIndex);
  void ClearConnections();
  // The live connections, in the order they were added.
  const std::vector<Connection>& connections() const;
  // Index in connections() of the connection on spline (the first one), or -1.
  int ConnectionIndex(const SplineComputer* spline) const;

  void OnDestroy() override { ClearConnections(); }

 private:
  mutable std::vector<Connection> connections_;
};

}  // namespace engine
