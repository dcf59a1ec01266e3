/*
 * Logs the run by comparing the game's current values with the last ones written. Start records
 * the level and takes the baselines for upgrades and locked pay zones; Update then polls the rider
 * and passenger counts each frame and calls ReadStore when the store's change clock has moved.
 * State changes arrive separately, through the GameController signals bound in OnCreate.
 */
#include "content/scenes/run_reporter.hpp"

#include "content/event_log.hpp"
#include "content/scenes/level_root.hpp"
#include "content/upgrades.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"

namespace content {

namespace keys = Dovrane::StoredKeys;

void RunReporter::OnCreate() {
  GameController::onHome.Add([this] { State("Home"); });
  GameController::onGameplay.Add([this] { State("Gameplay"); });
  GameController::onLevelComplete.Add([this] { State("Complete"); });
  GameController::onLevelFail.Add([this] { State("Fail"); });
}

void RunReporter::Start() {
  // The stored number counts from 0, so a stored 4 is logged as level 5.
  const int number = engine::Prefs::GetInt(keys::LevelNumber, 0);
  EventLog::Write("level", {{"number", number + 1},
                            {"index", LevelRoot::active ? LevelRoot::active->index : -1}});
  // Zones unlocked before this run are left out, so they produce no "unlock" event.
  if (LevelRoot::active)
    for (const auto& p : LevelRoot::active->layout->payZones)
      if (std::string key = keys::PayZoneUnlocked(p.save); engine::Prefs::GetInt(key, 0) == 0)
        locked_.push_back({p.save, std::move(key)});
  // Without this baseline the initial -1 would make the first ReadStore report each stored level
  // as a purchase.
  for (std::size_t i = 0; i < kUpgrades.size(); ++i) levels_[i] = StoredUpgradeLevel(kUpgrades[i]);
}

void RunReporter::State(const char* name) { EventLog::Write("state", {{"state", name}}); }

void RunReporter::Update() {
  const ReferenceManager* refs = ReferenceManager::instance.Get();
  if (!refs) return;
  if (refs->pessengerData && refs->pessengerData->currentPessenger != riders_) {
    riders_ = refs->pessengerData->currentPessenger;
    EventLog::Write("riders", {{"count", riders_}, {"total", refs->pessengerData->TotalPessenger}});
  }
  if (refs->mainBus && refs->mainBus->currentPessenger != passengers_) {
    passengers_ = refs->mainBus->currentPessenger;
    EventLog::Write("passengers", {{"count", passengers_}});
  }
  if (engine::PrefsStore::ChangeClock() != storeSeen_) ReadStore();
}

// What the store holds that the run's log follows: read again only after the store changed.
void RunReporter::ReadStore() {
  storeSeen_ = engine::PrefsStore::ChangeClock();
  // Starting from -1, the first read writes the balance even when it is 0.
  if (const int coins = engine::Prefs::GetInt(keys::Coins, 0); coins != coins_) {
    coins_ = coins;
    EventLog::Write("coins", {{"balance", coins}});
  }
  for (std::size_t i = 0; i < kUpgrades.size(); ++i) {
    const UpgradeRow& row = kUpgrades[i];
    const int now = StoredUpgradeLevel(row);
    if (now == levels_[i]) continue;
    levels_[i] = now;
    EventLog::Write("purchase",
                    {{"item", row.item}, {"level", now}, {"price", engine::Prefs::GetInt(row.priceKey, 0)}});
  }
  // Erasing shifts the next zone into slot i, so i advances only when nothing was removed. Removal
  // also means a zone's unlock is written once.
  for (std::size_t i = 0; i < locked_.size();) {
    if (engine::Prefs::GetInt(locked_[i].key, 0) != 0) {
      EventLog::Write("unlock", {{"save", locked_[i].save}});
      locked_.erase(locked_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace content
