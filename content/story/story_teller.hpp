// The story of a run: one readable line per notable event of the event log, with the game time.
//
//     4.17 s  Tap to play: the bus sets off
//    13.87 s  Earned 2 coins (balance 2)
//
// Lines: a level begins, riders seated, a zone passed or riders lost, the end of the track,
// passengers boarded, coins earned, coins paid into a pay zone, an upgrade bought, a pay zone
// paid off, the level complete or failed. Everything else (service calls, the baselines a new
// scene writes, passengers getting off) stays out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/event_log.hpp"

namespace content {

class StoryTeller {
 public:
  // The lines this event adds to the story (usually none or one), each without a newline.
  std::vector<std::string> Tell(const LoggedEvent& event);
  // Lines still held back (coins paid in a row are told as one line once the paying stops).
  std::vector<std::string> Flush();

 private:
  void FlushPaid(std::vector<std::string>& lines);

  int levelNumber_ = 0;
  int riders_ = -1;      // -1: not told since the level began
  int passengers_ = -1;
  int coins_ = -1;
  bool ended_ = false;   // the vehicle reached the end of the track
  // Coins paid since the last other event, held back to be told together.
  int paid_ = 0;
  double paidSince_ = 0.0;
  int lastPaid_ = 0;          // the most recent decrease, and its frame: a purchase in the
  std::int64_t lastPaidFrame_ = -1;  // same frame was its price, not a payment
};

// "  12.34 s  text"
std::string StoryLine(double time, const std::string& text);

}  // namespace content
