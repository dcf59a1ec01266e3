/*
 * Sells levels for coins and keeps the panel, the fields and the store in agreement. At creation
 * the store is seeded or repaired from the scene's values, and only then are the fields loaded
 * from it. A button goes through Pay, which checks and takes the coins, then through a raise step
 * that computes the new level and price from the fields, stores both and reloads the panel. The
 * fields are mirrors, so a change that is not stored is lost at the next InitData.
 */
#include "game/economy/upgrade_manager.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/outside_text.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/main_bus_reaction.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/economy/stored_values.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/ui/number_format.hpp"
#include "game/ui/sound_manager.hpp"

namespace {

using Prefs = Dovrane::ExtendedPrefs;

// What one purchase adds to its level.
constexpr float kSpeedStep = 2.0f;
constexpr int kCapacityStep = 3;
constexpr int kIncomeStep = 1;

// The limits match the caps the raise steps clamp to, so a level stops being sold once a further
// step could add nothing: capacity 999,999,998 is still sold and lands on 1,000,000,000, after
// which this returns true.
bool AtCeiling(UpgradeManager::Upgrade which) {
  switch (which) {
    case UpgradeManager::Upgrade::Speed:
      return Prefs::CurrentSpeed() >= Dovrane::StoredValues::kMaxSpeed;
    case UpgradeManager::Upgrade::Capacity:
      return Prefs::CurrentCapacity() >= Dovrane::StoredValues::kMaxAmount;
    case UpgradeManager::Upgrade::Income:
      return Prefs::Income() >= Dovrane::StoredValues::kMaxAmount;
  }
  return false;
}

void Show(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Null costs only the announcement: the callers ask after the coins are spent and the level is
// stored.
EventManager* Events() {
  if (ReferenceManager::instance && ReferenceManager::instance->eventManager)
    return ReferenceManager::instance->eventManager.Get();
  engine::log::Error("UpgradeManager: the registry has no event manager; the upgrade is not announced");
  return nullptr;
}

}  // namespace

void UpgradeManager::OnCreate() {
  // Seeding reads the scene's values from the same fields that InitData overwrites with stored
  // ones, so it has to run first.
  SeedOnFirstRun();
  InitData();
}

void UpgradeManager::SeedOnFirstRun() {
  if (Prefs::GetBool(Dovrane::StoredKeys::Start)) {
    RestoreUnusable();
    return;
  }
  engine::log::Info("StartInit");
  Prefs::SetTotalBus(CurrentBus);
  Prefs::SetIncome(income);
  Prefs::SetCurrentCapacity(CurrentCapicty);
  Prefs::SetCurrentSpeed(CurrentSpeed);
  Prefs::SetBusPrice(BusPrice);
  Prefs::SetIncomePrice(incomePrice);
  Prefs::SetCapacityPrice(CapacityPrice);
  Prefs::SetSpeedPrice(SpeedPrice);
  // The marker goes last: a seeding that stops earlier leaves it unset, and the next start seeds
  // everything again.
  Prefs::SetBool(Dovrane::StoredKeys::Start, true);
}

// A marker without its values (a store cut short or edited by hand) would leave the bus without a
// top speed: each value that is missing or cannot be used gets its starting value back.
void UpgradeManager::RestoreUnusable() {
  namespace Keys = Dovrane::StoredKeys;
  namespace Values = Dovrane::StoredValues;
  const auto restore = [](std::string_view key, int start) {
    // Checked without ReadInt, which would clamp: a stored price of -5 would become 0 there,
    // whereas here it returns to the starting price.
    if (Values::IsUsableInt(key, Values::RangeOf(key))) return;
    engine::log::Warning("UpgradeManager: " + engine::QuotedOutsideText(key) +
                         " is missing or unusable in the store; it is reset to its starting value " +
                         std::to_string(start));
    engine::Prefs::SetInt(key, start);
  };
  restore(Keys::TotalBus, CurrentBus);
  restore(Keys::Income, income);
  restore(Keys::CurrentCapacity, CurrentCapicty);
  restore(Keys::BusPrice, BusPrice);
  restore(Keys::IncomePrice, incomePrice);
  restore(Keys::CapacityPrice, CapacityPrice);
  restore(Keys::SpeedPrice, SpeedPrice);
  if (!Values::IsUsableSpeed(Keys::CurrentSpeed)) {
    engine::log::Warning("UpgradeManager: \"CurrentSpeed\" is missing or unusable in the store; it is reset "
                         "to its starting value " + holdline::text::General(CurrentSpeed));
    engine::Prefs::SetFloat(Keys::CurrentSpeed, CurrentSpeed);
  }
}

void UpgradeManager::InitData() {
  CurrentBus = Prefs::TotalBus();
  Show(TotalbusText, std::to_string(CurrentBus));
  CurrentCapicty = Prefs::CurrentCapacity();
  Show(CapacityText, std::to_string(CurrentCapicty));
  CurrentSpeed = Prefs::CurrentSpeed();
  Show(SpeedText, holdline::text::General(CurrentSpeed));
  incomePrice = Prefs::IncomePrice();
  Show(busPrice, std::to_string(incomePrice));
  CapacityPrice = Prefs::CapacityPrice();
  Show(capacityPrice, std::to_string(CapacityPrice));
  SpeedPrice = Prefs::SpeedPrice();
  Show(speedPrice, std::to_string(SpeedPrice));
  income = Prefs::Income();
  Show(IncomeText, std::to_string(income));
  // No label shows this one; the label called busPrice carries the income price set above.
  BusPrice = Prefs::BusPrice();
}

void UpgradeManager::UpdateSpeed() {
  if (!Pay(Upgrade::Speed, &Prefs::SpeedPrice, speedPanel.Get())) return;
  // The raise returns the field as reloaded from the store, so handlers receive the whole new
  // speed, not the step: from 20, the event carries 22.
  const float speed = UpGradeSpeed(kSpeedStep);
  if (EventManager* events = Events()) events->InvokOnSpeedUpgarde(speed);
  holdline::economy::PopOverMainBus(PopupType::Smile);
}

void UpgradeManager::UpdateCapacity() {
  if (!Pay(Upgrade::Capacity, &Prefs::CapacityPrice, capacityPanel.Get())) return;
  const int capacity = UpGradeCapacity(kCapacityStep);
  if (EventManager* events = Events()) events->InvokOnBusCapicityUpgrade(capacity);
  holdline::economy::PopOverMainBus(PopupType::Smile);
}

void UpgradeManager::UpdateIncome() {
  if (!Pay(Upgrade::Income, &Prefs::IncomePrice, busPanel.Get())) return;
  UpdareIncome(kIncomeStep);
  holdline::economy::PopOverMainBus(PopupType::Smile);
}

// A true result means the coins are already gone, so the caller must raise the level next. The
// ceiling is tested before the balance, so a maxed level is refused as AtMax even when coins are
// short too.
bool UpgradeManager::Pay(Upgrade which, int (*readPrice)(), engine::TweenAnimation* slot) {
  CoinsManager* wallet = CoinsManager::Instance.Get();
  if (!wallet) {
    engine::log::Error("UpgradeManager: no coin wallet in the scene; nothing is bought");
    return false;
  }
  // Coins for a level that cannot rise would buy nothing.
  if (AtCeiling(which)) {
    if (slot) slot->Restart("Shake");
    refused.Raise(which, Refusal::AtMax);
    return false;
  }
  const int price = readPrice();
  // The wallet's own figure is refreshed from the store before it is compared. A balance equal to
  // the price is enough: 50 coins buy at 50, 49 do not.
  wallet->_c = Prefs::Coins();
  if (wallet->_c < price) {
    if (slot) slot->Restart("Shake");
    holdline::economy::PopOverMainBus(PopupType::Cash);
    refused.Raise(which, Refusal::NotEnoughCoins);
    return false;
  }
  wallet->DecCoins(readPrice());
  if (slot) slot->Restart("Pop");
  return true;
}

float UpgradeManager::UpGradeSpeed(float speed) {
  // The cap is applied by hand because Add works on ints: 9,999 plus 2 stops at 10,000.
  CurrentSpeed = std::min(CurrentSpeed + speed, Dovrane::StoredValues::kMaxSpeed);
  SpeedPrice = Dovrane::StoredValues::Add(SpeedPrice, SpeedupGradeFactore);
  Prefs::SetSpeedPrice(SpeedPrice);
  Prefs::SetCurrentSpeed(CurrentSpeed);
  // Both setters must come before this call, which reloads the fields from the store and would
  // otherwise bring the old level and price back.
  InitData();
  PlayUpgradeSound();
  return CurrentSpeed;
}

int UpgradeManager::UpGradeCapacity(int capacity) {
  CurrentCapicty = Dovrane::StoredValues::Add(CurrentCapicty, capacity);
  CapacityPrice = Dovrane::StoredValues::Add(CapacityPrice, CapacityupGradeFactore);
  Prefs::SetCapacityPrice(CapacityPrice);
  Prefs::SetCurrentCapacity(CurrentCapicty);
  InitData();
  PlayUpgradeSound();
  return CurrentCapicty;
}

int UpgradeManager::UpdareIncome(int Income) {
  income = Dovrane::StoredValues::Add(income, Income);
  // The price saturates like the level: 999,999,990 plus a step of 25 is stored as 1,000,000,000.
  incomePrice = Dovrane::StoredValues::Add(incomePrice, incomeupGradeFactore);
  Prefs::SetIncomePrice(incomePrice);
  Prefs::SetIncome(income);
  InitData();
  PlayUpgradeSound();
  return income;
}

int UpgradeManager::UpGardeBus(int TotalBus) {
  CurrentBus = Dovrane::StoredValues::Add(CurrentBus, TotalBus, {0, Dovrane::StoredValues::kMaxCount});
  BusPrice = Dovrane::StoredValues::Add(BusPrice, BusupGradeFactore);
  Prefs::SetBusPrice(BusPrice);
  Prefs::SetTotalBus(CurrentBus);
  InitData();
  PlayUpgradeSound();
  return CurrentBus;
}

void UpgradeManager::PlayUpgradeSound() const {
  if (Olvesta::SoundManager::Instance)
    Olvesta::SoundManager::Instance->PlayOneShot(Olvesta::SoundManager::Instance->drop, 1.0f);
  else
    engine::log::Error("UpgradeManager: no sound manager; the upgrade plays no sound");
}
