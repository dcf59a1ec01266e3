#include "game/convoy/route_switch.hpp"
#include "engine/core/engine.hpp"

#include <array>
#include <charconv>
#include <string>

#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"

namespace {

// Shortest text that reads back as the same double.
std::string DoubleText(double value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

void RouteSwitch::Start() {
  if (auto* own = GetComponent<engine::SplineFollower>()) follower = own;
  if (!follower) return;
  follower->onNode.Add(this, &RouteSwitch::OnNodePassed);
  subscribed_ = true;
}

void RouteSwitch::OnDestroy() {
  if (subscribed_ && follower) follower->onNode.Remove(this, &RouteSwitch::OnNodePassed);
  subscribed_ = false;
}

void RouteSwitch::OnNodePassed(const std::vector<engine::NodeConnection>& passed) {
  if (passed.empty() || !passed.front().node) return;
  const engine::NodeConnection& first = passed.front();
  engine::log::Info(first.node->name() + "at Point" + std::to_string(first.pointIndex));
  // Where the node sits along the follower's spline, as a fraction of its points; a spline of
  // fewer than two points has no such fraction.
  if (const engine::SplineComputer* spline = follower ? follower->spline() : nullptr;
      spline && spline->pointCount() > 1)
    engine::log::Info(DoubleText(static_cast<double>(first.pointIndex) / (spline->pointCount() - 1)));
  for (const auto& connection : first.node->connections())
    if (connection.spline)
      engine::log::Info(connection.spline->name() + "at Point" + std::to_string(connection.pointIndex));
}
