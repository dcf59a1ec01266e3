/*
 * Picks which bridge leads off a spline at the Node on the same object, checking bridge indices
 * against the node's connections at each query because either may change.
 */
#include "engine/spline/junction_switch.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/spline/node.hpp"

namespace engine {

Node* JunctionSwitch::node() const { return GetComponent<Node>(); }

const JunctionSwitch::Bridge* JunctionSwitch::ActiveBridgeFrom(const SplineComputer* spline) const {
  const Node* n = node();
  if (!n || !spline) return nullptr;
  const auto& connections = n->connections();
  const int count = static_cast<int>(connections.size());
  // The first active match wins, so the order of bridges matters. A bridge works one way: 0 -> 1
  // is found from connection 0's spline, not from connection 1's.
  for (const Bridge& b : bridges) {
    if (!b.active) continue;
    if (b.from < 0 || b.from >= count || b.to < 0 || b.to >= count) {
      // One warning per component, as later queries would repeat it.
      if (!warned_) {
        warned_ = true;
        log::Warning("JunctionSwitch '" + name() + "': bridge " + std::to_string(b.from) + " -> " +
                     std::to_string(b.to) + " names a connection the node does not have (" +
                     std::to_string(count) + "); the bridge is skipped");
      }
      continue;
    }
    if (connections[static_cast<std::size_t>(b.from)].spline.Get() == spline && b.from != b.to) return &b;
  }
  return nullptr;
}

void JunctionSwitch::SetAllActive(bool active) {
  for (Bridge& b : bridges) b.active = active;
}

}  // namespace engine
