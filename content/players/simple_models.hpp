// The two players who never look at the track: the holder taps play and holds for ever; the
// rhythm player holds 2 s and lets go 1 s, over and over, starting at a point of the beat its
// seed draws. Neither buys upgrades.
#pragma once

#include "content/players/model_player.hpp"

namespace content::players {

class Holder final : public ModelPlayer {
 public:
  using ModelPlayer::ModelPlayer;

 protected:
  void Drive(engine::HeadlessDriver& driver, double, double) override { SetHold(driver, true); }
};

class Rhythm final : public ModelPlayer {
 public:
  static constexpr double kHoldSeconds = 2.0;
  static constexpr double kReleaseSeconds = 1.0;

  explicit Rhythm(std::uint64_t seed)
      : ModelPlayer(seed), phase_(random().Range(0.0f, static_cast<float>(kHoldSeconds + kReleaseSeconds))) {}

 protected:
  void Drive(engine::HeadlessDriver& driver, double now, double since) override;

 private:
  double phase_;  // seconds into the beat at the run's start
};

}  // namespace content::players
