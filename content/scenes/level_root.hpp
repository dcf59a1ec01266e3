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

// The level root something last prepared for, known by its life rather than its address: a
// reloaded level's root may well be made where the last one was.
class LevelWatch {
 public:
  // A root other than the one seen, or none where one was seen and has gone since.
  bool Changed(const LevelRoot* now) const { return now != seen_.Get() || (seen_.Token() && !seen_); }
  void See(const LevelRoot* now) { seen_ = now; }

 private:
  engine::Ref<const LevelRoot> seen_;
};

}  // namespace content
