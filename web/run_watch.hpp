// Follows the run for the page: the game's state, from the event log's "state" events; whether the
// home screen's play button takes taps yet (it waits a moment after the screen comes up); and the bus's speed
// along the track, which it writes to the event log as "speed" {speed} whenever it has moved by a metre per
// second or more (and when it comes to rest), so a test can read holding and letting go on the console.
#pragma once

#include <string>

#include "content/event_log.hpp"
#include "engine/core/ref.hpp"
#include "game/ui/ui_manager.hpp"

namespace holdline::page {

class RunWatch {
 public:
  // Listens to the log's events; the log must outlive this watch.
  void Attach(content::EventLog& log);
  // Reads the bus's speed once the frame is done.
  void AfterFrame();

  const std::string& state() const { return state_; }
  bool home() const { return state_ == "Home"; }
  // The home screen is up and its play button takes taps.
  bool playReady() const { return playReady_; }
  // The play button's centre in screen pixels (from the bottom left) while it takes taps.
  engine::Vec2 playButton() const { return playButton_; }
  float speed() const { return speed_; }

  static constexpr float kSpeedStep = 1.0f;  // m/s between two "speed" events

 private:
  void See(const content::LoggedEvent& e);

  std::string state_;
  engine::Ref<UIManager> screens_;  // found while the home screen is up
  bool playReady_ = false;
  engine::Vec2 playButton_{0.0f, 0.0f};
  float speed_ = 0.0f;
  float loggedSpeed_ = 0.0f;
};

}  // namespace holdline::page
