// The built-in player: reads the active level's layout ahead of the bus and holds or releases
// through the headless driver's pointer. It taps to play, buys the cheapest upgrade it can
// afford on the home screen, holds through TopDown zones, keeps under the curve limit in the
// other zones and over hurdles, stops at stops, drop stations and (while it has coins) pay
// zones, and presses the button of the complete or fail screen.
#pragma once

#include <vector>

#include "engine/platform/headless.hpp"

namespace content {

class Autopilot {
 public:
  // Called before every frame.
  void operator()(engine::HeadlessDriver& driver);

  // Speeds it keeps under in zones that punish speed, and over in TopDown zones.
  static constexpr float kCurveSpeed = 26.0f;
  static constexpr float kMinTopDownSpeed = 17.0f;

 private:
  struct Feature {
    enum Kind { Fast, Slow, Stop, Drop, Pay } kind;
    double start, end;  // distances along the main track
    int payIndex = -1;
  };
  void Prepare();
  void Drive(engine::HeadlessDriver& driver);
  bool TapButton(engine::HeadlessDriver& driver, const void* button);
  void SetHold(engine::HeadlessDriver& driver, bool hold);

  const void* level_ = nullptr;  // the level root the features were read from
  std::vector<Feature> features_;
  std::vector<bool> done_;     // stations finished this run
  double waitSince_ = -1.0;    // game time the bus began standing in a station
  double lastTap_ = -10.0;
  bool holding_ = false;
  bool boughtThisVisit_ = false;
};

}  // namespace content
