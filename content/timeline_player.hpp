// Plays an input timeline into the headless driver: before each frame it feeds every press and
// release that is due by the engine's game time, so a hold from 1 s to 2 s reads as held in the
// frames that run from 1 s until 2 s. A tap's release follows its press one frame later.
//
//   content::TimelinePlayer player(driver, timeline);
//   while (running) player.StepFrame();
#pragma once

#include <cstddef>

#include "content/input_timeline.hpp"
#include "engine/platform/headless.hpp"

namespace content {

class TimelinePlayer {
 public:
  // The driver must outlive the player.
  TimelinePlayer(engine::HeadlessDriver& driver, InputTimeline timeline);

  // Feeds what is due at the current game time (call before each frame).
  void FeedDue();
  // FeedDue, then one frame.
  void StepFrame();
  // Every action has been pressed and released.
  bool finished() const { return next_ == timeline_.actions.size() && !down_; }
  // Game time of the last release (0 for an empty timeline).
  double endTime() const;

 private:
  engine::HeadlessDriver& driver_;
  InputTimeline timeline_;
  std::size_t next_ = 0;  // the next action to press
  bool down_ = false;     // the pointer is down for action next_ - 1
};

}  // namespace content
