// Reports the number of points of a spline to the log on its first frame.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"

namespace engine {
class SplineComputer;
}

class WayPoinyExtrect : public engine::Component {
 public:
  engine::Ref<engine::SplineComputer> spline;
  std::vector<engine::Vec3> wayPoints;  // scene values, unused

  void Start() override;
};
