#include "game/economy/upgrade_manager.hpp"

#include <string>
#include <utility>

#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/main_bus_reaction.hpp"
#include "game/economy/stored_keys.hpp"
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

void Show(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

EventManager* Events() {
  if (ReferenceManager::instance && ReferenceManager::instance->eventManager)
    return ReferenceManager::instance->eventManager.Get();
  engine::log::Error("UpgradeManager: the registry has no event manager; the upgrade is not announced");
  return nullptr;
}

}  // namespace

void UpgradeManager::OnCreate() {
  SeedOnFirstRun();
  InitData();
}

void UpgradeManager::SeedOnFirstRun() {
  if (Prefs::GetBool(Dovrane::StoredKeys::Start)) return;
  engine::log::Info("StartInit");
  Prefs::SetTotalBus(CurrentBus);
  Prefs::SetIncome(income);
  Prefs::SetCurrentCapacity(CurrentCapicty);
  Prefs::SetCurrentSpeed(CurrentSpeed);
  Prefs::SetBusPrice(BusPrice);
  Prefs::SetIncomePrice(incomePrice);
  Prefs::SetCapacityPrice(CapacityPrice);
  Prefs::SetSpeedPrice(SpeedPrice);
  Prefs::SetBool(Dovrane::StoredKeys::Start, true);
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
  BusPrice = Prefs::BusPrice();
}

void UpgradeManager::UpdateSpeed() {
  if (!Pay(&Prefs::SpeedPrice, speedPanel.Get())) return;
  const float speed = UpGradeSpeed(kSpeedStep);
  if (EventManager* events = Events()) events->InvokOnSpeedUpgarde(speed);
  holdline::economy::PopOverMainBus(PopupType::Smile);
}

void UpgradeManager::UpdateCapacity() {
  if (!Pay(&Prefs::CapacityPrice, capacityPanel.Get())) return;
  const int capacity = UpGradeCapacity(kCapacityStep);
  if (EventManager* events = Events()) events->InvokOnBusCapicityUpgrade(capacity);
  holdline::economy::PopOverMainBus(PopupType::Smile);
}

void UpgradeManager::UpdateIncome() {
  if (!Pay(&Prefs::IncomePrice, busPanel.Get())) return;
  UpdareIncome(kIncomeStep);
  holdline::economy::PopOverMainBus(PopupType::Smile);
}

bool UpgradeManager::Pay(int (*readPrice)(), engine::TweenAnimation* slot) {
  CoinsManager* wallet = CoinsManager::Instance.Get();
  if (!wallet) {
    engine::log::Error("UpgradeManager: no coin wallet in the scene; nothing is bought");
    return false;
  }
  const int price = readPrice();
  wallet->_c = Prefs::Coins();
  if (wallet->_c < price) {
    if (slot) slot->Restart("Shake");
    holdline::economy::PopOverMainBus(PopupType::Cash);
    return false;
  }
  wallet->DecCoins(readPrice());
  if (slot) slot->Restart("Pop");
  return true;
}

float UpgradeManager::UpGradeSpeed(float speed) {
  CurrentSpeed += speed;
  SpeedPrice += SpeedupGradeFactore;
  Prefs::SetSpeedPrice(SpeedPrice);
  Prefs::SetCurrentSpeed(CurrentSpeed);
  InitData();
  PlayUpgradeSound();
  return CurrentSpeed;
}

int UpgradeManager::UpGradeCapacity(int capacity) {
  CurrentCapicty += capacity;
  CapacityPrice += CapacityupGradeFactore;
  Prefs::SetCapacityPrice(CapacityPrice);
  Prefs::SetCurrentCapacity(CurrentCapicty);
  InitData();
  PlayUpgradeSound();
  return CurrentCapicty;
}

int UpgradeManager::UpdareIncome(int Income) {
  income += Income;
  incomePrice += incomeupGradeFactore;
  Prefs::SetIncomePrice(incomePrice);
  Prefs::SetIncome(income);
  InitData();
  PlayUpgradeSound();
  return income;
}

int UpgradeManager::UpGardeBus(int TotalBus) {
  CurrentBus += TotalBus;
  BusPrice += BusupGradeFactore;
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
