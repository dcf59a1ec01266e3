/*
 * Runs a player model frame by frame and makes models by name. Each frame the hands deal with the
 * screens first; only when they report the gameplay screen does the model's own Drive run, with
 * the time the run began.
 */
#include "content/players/model_player.hpp"

#include "content/autopilot/autopilot.hpp"
#include "content/players/reader.hpp"
#include "content/players/simple_models.hpp"

namespace content::players {

namespace {

// A model that shops buys the cheapest card it can afford, one after another.
engine::Button* Cheapest(engine::GameObject& home) { return CheapestAffordableUpgrade(home); }

}  // namespace

void ModelPlayer::SetHold(engine::HeadlessDriver& driver, bool hold) { hands_.SetHold(driver, hold); }

void ModelPlayer::operator()(engine::HeadlessDriver& driver) {
  if (!hands_.WorkScreens(driver, Shops() ? &Cheapest : nullptr)) {
    // Forgetting the start here gives the next run a fresh one, which Reader takes as the sign to
    // begin anew and Rhythm counts its beat from.
    runSince_ = -1.0;
    return;
  }
  const double now = engine::Engine::Get().time().time;
  if (runSince_ < 0.0) runSince_ = now;
  Drive(driver, now, runSince_);
}

const std::vector<std::string>& ModelNames() {
  static const std::vector<std::string> names{"holder", "rhythm", "reader", "skipper", "autopilot"};
  return names;
}

std::function<void(engine::HeadlessDriver&)> MakePlayer(std::string_view name, std::uint64_t seed) {
  std::shared_ptr<ModelPlayer> model;
  if (name == "holder") model = std::make_shared<Holder>(seed);
  if (name == "rhythm") model = std::make_shared<Rhythm>(seed);
  if (name == "reader") model = std::make_shared<Reader>(seed, Reader::Stops::AtEveryStation);
  if (name == "skipper") model = std::make_shared<Reader>(seed, Reader::Stops::NeverAtBusStops);
  // std::function needs a copyable target, hence the shared pointer; copies of the function drive
  // one and the same model.
  if (model) return [model](engine::HeadlessDriver& d) { (*model)(d); };
  if (name == "autopilot")
    return [pilot = std::make_shared<Autopilot>()](engine::HeadlessDriver& d) { (*pilot)(d); };
  // Calling an empty std::function throws, so callers with an unchecked name must test the result
  // first.
  return {};
}

}  // namespace content::players
