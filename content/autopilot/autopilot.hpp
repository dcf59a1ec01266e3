// The built-in player. It closes a full-screen ad once the ad may be closed; on the home screen it
// buys the cheapest upgrade it can afford, then taps to play; on the complete or fail screen it
// presses the button. In a run it reads the course ahead of the bus (the level's trigger volumes
// along the track it is on) and holds or releases through the headless driver's pointer like a
// good player: at top speed through TopDown drops, under the curve limit in Left, Right and Up
// zones and over hurdles (letting go just in time when the top speed is above it), coasting to a
// stop at bus stops, drop stations and the pay zones it can pay off - but only where it can still
// get up to speed before the next TopDown zone.
//
// Every decision is taken afresh each frame from the bus's speed and place, so it does not depend
// on the frame time.
#pragma once

#include <vector>

#include "content/autopilot/course.hpp"
#include "content/autopilot/player_hands.hpp"
#include "content/scenes/level_root.hpp"
#include "engine/platform/headless.hpp"
#include "game/passengers/zone_rules.hpp"

namespace content {

class Autopilot {
 public:
  // Called before every frame.
  void operator()(engine::HeadlessDriver& driver);

  // Speeds it keeps under where speed is punished, and over in TopDown zones.
  static constexpr float kCurveSpeed = zone_rules::kFastest - 3.0f;
  static constexpr float kMinTopDownSpeed = zone_rules::kSlowest + 2.5f;
  // It buys speed up to this top speed: faster still only means more braking.
  static constexpr float kTopSpeedWanted = 34.0f;

 private:
  void Drive(engine::HeadlessDriver& driver);
  void SetHold(engine::HeadlessDriver& driver, bool hold);
  // Whether a stop in the station met at `ahead` is worth it now.
  bool Wanted(const StretchAhead& ahead) const;
  // Whether the bus may stand `at` units ahead: outside every TopDown zone, with room to get up
  // to speed before the next one.
  bool CanGetUpToSpeed(double at, float topSpeed) const;
  // Whether the standing visit at the station is over.
  bool VisitOver(const Stretch& station, double waited) const;
  bool Done(const engine::Component* station) const;

  PlayerHands hands_;
  LevelWatch level_;  // the level root the course was read from
  Course course_;
  std::vector<StretchAhead> ahead_;
  std::vector<engine::Ref<engine::Component>> done_;  // stations finished this run
  engine::Ref<engine::Component> standingAt_;         // the station the bus stands in
  double waitSince_ = -1.0;                           // game time it began standing there
  double longestFrame_ = 0.0;  // the longest frame time seen
};

}  // namespace content
