// The root of one level's content in the game scene: its track and the points where it starts
// and ends. The level manager switches the root on when the level is the active one.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/spline/spline_computer.hpp"

class LevelData : public engine::Component {
 public:
  engine::Ref<engine::SplineComputer> initialSpline;  // the level's track; may be absent
  float startPostion = 0.0f;                          // percent of the track where the vehicle starts
  engine::Ref<engine::Transform> startPoint;          // may be absent
  engine::Ref<engine::Transform> endPoint;            // may be absent
};
