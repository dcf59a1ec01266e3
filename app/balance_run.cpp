/*
 * Plays a session with a player model and sums it up from the events the session logs. A listener
 * passes each logged event to the Tally, which opens an attempt at a "level" event and closes it
 * at Complete or Fail. Control also runs the other way: before each move of the model, the
 * autopilot wrapper asks the Tally whether the level has used up its tries and, if so, changes the
 * stored level. The main loop steps the game until the Tally has counted enough levels or the
 * session is done.
 */
#include "app/balance_run.hpp"

#include <algorithm>

#include "app/session.hpp"
#include "content/players/model_player.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"

namespace app {

namespace {

namespace keys = Dovrane::StoredKeys;
using nlohmann::json;

// These names are both the keys of "lost" and the kinds matched in "thrown" events. Riders thrown
// by a kind not listed here end up in "other".
const char* const kKinds[] = {"TopDown", "Left", "Right", "Up", "GroundHurdle"};

// Sums up the attempts from the event log as it is written.
class Tally {
 public:
  explicit Tally(int tries) : tries_(tries) {}

  void See(const content::LoggedEvent& e) {
    const std::string& kind = e.kind;
    if (kind == "level") {
      Close();
      const int number = e.fields.value("number", 0);
      // The same number again is another try, a different number starts at 1: levels 3, 3, 4 give
      // tries 1, 2, 1.
      tryOf_ = number == level_ ? tryOf_ + 1 : 1;
      level_ = number;
      open_ = true;
      attempt_ = json{{"level", number}, {"try", tryOf_}, {"result", "None"}};
      json lost = json::object();
      for (const char* k : kKinds) lost[k] = 0;
      lost["other"] = 0;
      attempt_["lost"] = lost;
      attempt_["coinsStart"] = std::max(0, coins_);
      attempt_["earned"] = 0;
      attempt_["spent"] = 0;
      attempt_["boarded"] = 0;
      // Read from the profile while the level event is handled, so these are the values stored as
      // the attempt opens.
      attempt_["topSpeed"] = engine::Prefs::GetFloat(keys::CurrentSpeed, 0.0f);
      attempt_["capacity"] = engine::Prefs::GetInt(keys::CurrentCapacity, 0);
      attempt_["income"] = engine::Prefs::GetInt(keys::Income, 0);
      attempt_["cheapestUpgrade"] =
          std::min({engine::Prefs::GetInt(keys::SpeedPrice, 0), engine::Prefs::GetInt(keys::CapacityPrice, 0),
                    engine::Prefs::GetInt(keys::IncomePrice, 0)});
      ridersAtStart_ = -1;
      ridersAtEnd_ = -1;
      passengers_ = 0;
    } else if (kind == "coins") {
      const int balance = e.fields.value("balance", 0);
      // The first balance only sets coins_, as there is nothing to compare it with. After that, 12
      // to 21 adds 9 to "earned". A change between attempts is left out of both sums and shows in
      // the next "coinsStart".
      if (coins_ >= 0 && open_) {
        if (balance > coins_) attempt_["earned"] = attempt_["earned"].get<int>() + balance - coins_;
        if (balance < coins_) attempt_["spent"] = attempt_["spent"].get<int>() + coins_ - balance;
      }
      if (coins_ >= 0 && balance < coins_ && !open_) pendingPaid_ += coins_ - balance;
      coins_ = balance;
    } else if (kind == "purchase") {
      purchases_.push_back({{"level", level_ + (open_ ? 0 : 1)}, {"item", e.fields.value("item", "")}});
    } else if (!open_) {
      // What follows belongs to an open attempt. An "end" event let through here would leave
      // reachedEnd_ set for the next one.
      return;
    } else if (kind == "state") {
      const std::string state = e.fields.value("state", "");
      if (state == "Gameplay") gameplayAt_ = e.time;
      if (state == "Complete" || state == "Fail") {
        attempt_["result"] = state;
        attempt_["seconds"] = gameplayAt_ >= 0.0 ? e.time - gameplayAt_ : 0.0;
        if (state == "Fail") {
          // A failed run counts as nobody left, so riders the zones do not account for go to
          // "other".
          ridersAtEnd_ = 0;
          failed_ = true;
        }
        Close();
      }
    } else if (kind == "riders") {
      const int count = e.fields.value("count", 0);
      attempt_["riders"] = e.fields.value("total", 0);
      if (ridersAtStart_ < 0 || count > ridersAtStart_) ridersAtStart_ = count;
      // Follows the count until the "end" event; later changes no longer touch it.
      if (ridersAtEnd_ < 0 || !reachedEnd_) current_ = count;
    } else if (kind == "thrown") {
      const std::string k = e.fields.value("kind", "");
      json& lost = attempt_["lost"];
      // Without the contains check, an unlisted kind would add a null entry, and reading that as
      // an int throws.
      if (lost.contains(k)) lost[k] = lost[k].get<int>() + e.fields.value("lost", 0);
    } else if (kind == "end") {
      ridersAtEnd_ = e.fields.value("riders", 0);
      reachedEnd_ = true;
    } else if (kind == "passengers") {
      const int count = e.fields.value("count", 0);
      // Only rises count: 0, 2, 1, 3 passengers make 4 boarded.
      if (count > passengers_) attempt_["boarded"] = attempt_["boarded"].get<int>() + count - passengers_;
      passengers_ = count;
    }
  }

  // The level that should be played next was failed `tries` times: the tester moves it on.
  bool SkipDue() const { return failed_ && tryOf_ >= tries_ && !open_; }
  // The wrapper asks on each call, so failed_ must be cleared or the stored level would be written
  // again before the next attempt opens.
  void Skipped() { failed_ = false; }
  int levelsDone() const {
    int done = 0;
    // A level counts once, by its Complete or by its last allowed try: with 3 tries, the first two
    // Fails add nothing.
    for (const json& a : attempts_)
      if (a["result"] == "Complete" || a["try"].get<int>() >= tries_) ++done;
    return done;
  }
  int level() const { return level_; }
  const json& attempts() const { return attempts_; }
  const json& purchases() const { return purchases_; }

 private:
  void Close() {
    if (!open_) return;
    open_ = false;
    if (attempt_["result"] == "None") return;  // cut short by the run's end
    if (attempt_["result"] == "Complete") failed_ = false;
    const int riders = attempt_.value("riders", 0);
    const int left = ridersAtEnd_ >= 0 ? ridersAtEnd_ : current_;
    int zoneLost = 0;
    for (const char* k : kKinds) zoneLost += attempt_["lost"][k].get<int>();
    // With 6 riders, 3 left and 2 lost to the zones, "other" is 1. The max keeps it from going
    // negative.
    attempt_["lost"]["other"] = std::max(0, riders - left - zoneLost);
    attempts_.push_back(attempt_);
    reachedEnd_ = false;
  }

  int tries_;
  int level_ = 0, tryOf_ = 0;
  bool open_ = false, failed_ = false, reachedEnd_ = false;
  json attempt_;
  json attempts_ = json::array();
  json purchases_ = json::array();
  // -1 means no balance has been seen yet.
  int coins_ = -1, pendingPaid_ = 0;
  int ridersAtStart_ = -1, ridersAtEnd_ = -1, current_ = 0, passengers_ = 0;
  double gameplayAt_ = -1.0;
};

}  // namespace

json PlayBalanceRun(const BalanceRunDesc& desc) {
  auto model = content::players::MakePlayer(desc.model, desc.seed);
  if (!model) return json{{"error", "unknown player model '" + desc.model + "'"}};
  Tally tally(std::max(1, desc.tries));
  bool skipping = false;

  SessionDesc session;
  session.seed = desc.seed;
  session.player = Player::Autopilot;
  // Complete and Fail both use up one of the session's levels, so 12 levels of 3 tries need 36;
  // the one extra keeps the session from ending before the Tally does.
  session.levels = desc.levels * std::max(1, desc.tries) + 1;
  session.registerScenes = [&](engine::SceneManager& scenes, const content::LevelLibrary& levels) {
    content::GameScenes game = content::RegisterGameScenes(scenes, levels);
    game.autopilot = [&, model](engine::HeadlessDriver& d) {
      // Moves the stored level on before the model taps RETRY, which then loads the next one.
      if (tally.SkipDue() && !skipping) {
        engine::Prefs::SetInt(Dovrane::StoredKeys::LevelNumber, tally.level());
        tally.Skipped();
      }
      model(d);
    };
    return game;
  };
  GameSession game(std::move(session));
  // Added before Start so that the first events are tallied too. The Tally is held by reference
  // and is declared before the session, so it outlives it.
  game.events().recorded.Add([&](const content::LoggedEvent& e) { tally.See(e); });
  if (!desc.eventsFile.empty() && !game.events().UseFile(desc.eventsFile))
    return json{{"error", "cannot write the events file '" + desc.eventsFile + "'"}};
  if (!game.Start()) return json{{"error", game.error()}};
  while (!game.Done() && tally.levelsDone() < desc.levels) game.Step();
  return json{{"model", desc.model},
              {"seed", desc.seed},
              {"tries", desc.tries},
              {"attempts", tally.attempts()},
              {"purchases", tally.purchases()},
              {"timedOut", tally.levelsDone() < desc.levels}};
}

}  // namespace app
