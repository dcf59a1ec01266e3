// Plays an input timeline into the headless driver. Before each frame it feeds every press,
// move and release that is due by the run's time (the engine's unscaled time: a paused game's
// frames go on counting), counted from the timeline's origin; so a hold from 1 s to 2 s reads as held in
// the frames that run from 1 s until 2 s. A hold's or a tap's release comes at least a frame
// after its press (a tap's exactly one); an `up` may fall in its `down`'s frame, as a quick click
// between two frames does. A recorded run's frame times are given to the driver frame by frame.
//
//   content::TimelinePlayer player(driver, timeline);
//   while (running) player.StepFrame();
//
// The origin is found by looking at the game after each frame: the game scene is the active one,
// or the home screen's play button takes taps. Until then nothing is fed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "content/input_timeline.hpp"
#include "engine/platform/headless.hpp"

namespace content {

class TimelinePlayer {
 public:
  // The driver must outlive the player.
  TimelinePlayer(engine::HeadlessDriver& driver, InputTimeline timeline);

  // Feeds what is due at the current run time (call before each frame).
  void FeedDue();
  // FeedDue, then one frame.
  void StepFrame();
  // Every action has been fed.
  bool finished() const { return origin_ && next_ == steps_.size(); }
  // The run time the timeline's times count from, once it is known.
  std::optional<double> origin() const { return origin_; }
  // The game scene has had a frame (an empty timeline waits for it).
  bool sawGameScene() const { return sawScene_; }
  // The run time at which the run ends: the `end` line, else a second after the last action;
  // empty while the origin is not known.
  std::optional<double> endTime(double afterLastAction) const;
  const InputTimeline& timeline() const { return timeline_; }

  // Called for each `key` line when it is due (nothing when empty).
  std::function<void(char letter)> onLetter;

  // The run's clock: unscaled seconds since the engine's start.
  static double RunTime(engine::Engine& engine);

 private:
  struct Step {
    enum class Kind { Press, Release, Move, Screen, Letter };
    Kind kind = Kind::Press;
    double time = 0.0;
    std::optional<engine::Vec2> position{};  // press: where (none: the screen centre); move; screen
    bool laterFrame = false;                 // a release that never falls in its press's frame
    char letter = 0;
  };
  void FindOrigin();

  engine::HeadlessDriver& driver_;
  InputTimeline timeline_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::size_t nextFrameTime_ = 0;
  float defaultFrameTime_;
  std::optional<double> origin_;
  bool sawScene_ = false;
  std::int64_t pressFrame_ = -1;  // the frame count when the last press was fed
};

}  // namespace content
