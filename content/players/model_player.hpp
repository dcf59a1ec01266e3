// The base of the balance's player models: what every model does the same way on the screens
// (PlayerHands::WorkScreens: closes a shown ad, taps play on the home screen, NEXT on the
// complete screen and RETRY on the fail screen) and the one thing each does its own way - how it holds and lets go in a run, and
// whether it buys upgrades. A model is deterministic for its seed: its own draws come from its
// own generator, never the game's.
//
//   auto play = content::players::MakePlayer("reader", seed);  // a std::function for the session
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/autopilot/player_hands.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/headless.hpp"

namespace content::players {

class ModelPlayer {
 public:
  explicit ModelPlayer(std::uint64_t seed) : random_(seed) {}
  virtual ~ModelPlayer() = default;

  // Called before every frame.
  void operator()(engine::HeadlessDriver& driver);

 protected:
  // One frame of a run (the gameplay screen shows). `since` is the game time the run began.
  virtual void Drive(engine::HeadlessDriver& driver, double now, double since) = 0;
  // Whether it buys upgrades on the home screen (the cheapest it can afford, one after another).
  virtual bool Shops() const { return false; }

  void SetHold(engine::HeadlessDriver& driver, bool hold);
  bool holding() const { return hands_.holding(); }
  engine::Random& random() { return random_; }

 private:
  engine::Random random_;
  PlayerHands hands_;
  double runSince_ = -1.0;  // game time the current run's gameplay began; -1 off the gameplay screen
};

// The models by name: "holder", "rhythm", "reader", "skipper", "autopilot".
const std::vector<std::string>& ModelNames();
// The model of that name, seeded; empty for an unknown name.
std::function<void(engine::HeadlessDriver&)> MakePlayer(std::string_view name, std::uint64_t seed);

}  // namespace content::players
