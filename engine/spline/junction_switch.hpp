// A junction switch sits on a node's object and holds its bridges. An active bridge carries a
// follower that passes the node on one connected spline onto another connected spline, at that
// spline's connected point and in the same direction; an inactive bridge lets it run on.
//
// Bridges go one way (from -> to); add a second bridge for the way back.
#pragma once

#include <vector>

#include "engine/core/component.hpp"

namespace engine {

class Node;
class SplineComputer;

class JunctionSwitch : public Component {
 public:
  struct Bridge {
    int from = 0;         // index of a connection of the node: the spline followers come along
    int to = 1;           // index of the connection they are carried onto
    bool active = false;  // whether followers cross
  };

  std::vector<Bridge> bridges;

  // The node on this object, or null.
  Node* node() const;
  // The first active bridge leading off this spline at the node; null when none applies. A
  // bridge naming a connection the node does not have is skipped with one log line.
  const Bridge* ActiveBridgeFrom(const SplineComputer* spline) const;
  void SetAllActive(bool active);

 private:
  mutable bool warned_ = false;
};

}  // namespace engine
