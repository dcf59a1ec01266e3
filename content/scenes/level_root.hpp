// Marks the root of one level's content with the layout it was built from. Only the active
// level's root is ever switched on, so the one created last is the level being played.
#pragma once

#include "content/level_data.hpp"
#include "engine/core/engine.hpp"
#include "engine/spline/spline_computer.hpp"

namespace content {

class LevelRoot : public engine::Component {
 public:
  inline static engine::Ref<LevelRoot> active;

  const LevelLayout* layout = nullptr;  // owned by the level library
  int index = 0;                        // row of the level table
  engine::Ref<engine::SplineComputer> track;

  void OnCreate() override { active = this; }
};

}  // namespace content
