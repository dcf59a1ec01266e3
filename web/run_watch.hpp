// Follows the run for the page: the game's state, from the event log's "state" events, and the bus's speed along the track, which it writes to the event log as
// "speed" {speed} whenever it has moved by a metre per second or more (and when it comes to rest),
// so a test can read holding and letting go on the console.
#pragma once

#include <string>

#include "content/event_log.hpp"

namespace holdline::page {

class RunWatch {
 public:
  // Listens to the log's events; the log must outlive this watch.
  void Attach(content::EventLog& log);
  // Reads the bus's speed once the frame is done.
  void AfterFrame();

  const std::string& state() const { return state_; }
  bool home() const { return state_ == "Home"; }
  float speed() const { return speed_; }

  static constexpr float kSpeedStep = 1.0f;  // m/s between two "speed" events

 private:
  void See(const content::LoggedEvent& e);

  std::string state_;
  float speed_ = 0.0f;
  float loggedSpeed_ = 0.0f;
};

}  // namespace holdline::page
