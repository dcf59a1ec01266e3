// Reports junction passages of a spline follower to the log: the node passed, how far along the
// follower's spline it sits, and every spline joined at it. Changes nothing.
#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/spline/node.hpp"

namespace engine {
class SplineFollower;
}

class RouteSwitch : public engine::Component {
 public:
  engine::Ref<engine::SplineFollower> follower;  // the scene's; replaced by one on this object

  void Start() override;
  void OnDestroy() override;

 private:
  void OnNodePassed(const std::vector<engine::NodeConnection>& passed);
  bool subscribed_ = false;
};
