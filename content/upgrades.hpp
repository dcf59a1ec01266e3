// The upgrade panel's rows, the one table that the home screen's cards, the scene's wiring of the
// upgrade manager, the autopilot and the run reporter all walk: each card's object name and
// title, its stored level and price keys, its first-run seeds and price step, and the manager's
// fields and button it belongs to.
#pragma once

#include <array>
#include <string_view>

#include "content/tuning/tuning.hpp"
#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/economy/upgrade_manager.hpp"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

namespace content {

struct UpgradeRow {
  const char* button;  // the card's object name
  const char* title;   // on the card
  const char* item;    // a purchase of it in the event log
  std::string_view levelKey, priceKey;
  bool floatLevel;  // the level is stored as a float (the top speed)
  float seedLevel;
  int seedPrice, priceStep;
  // The upgrade manager's fields and button for this row.
  int UpgradeManager::*price;
  int UpgradeManager::*step;
  engine::Ref<engine::Text> UpgradeManager::*priceLabel;
  engine::Ref<engine::Text> UpgradeManager::*levelLabel;
  engine::Ref<engine::TweenAnimation> UpgradeManager::*slot;
  void (UpgradeManager::*buy)();
};

namespace upgrade_keys = Dovrane::StoredKeys;

inline const std::array<UpgradeRow, 3> kUpgrades{{
    {"Speed", "SPEED", "speed", upgrade_keys::CurrentSpeed, upgrade_keys::SpeedPrice, true, tuning::kStartTopSpeed,
     tuning::kSpeedPrice, tuning::kSpeedPriceStep, &UpgradeManager::SpeedPrice, &UpgradeManager::SpeedupGradeFactore,
     &UpgradeManager::speedPrice, &UpgradeManager::SpeedText, &UpgradeManager::speedPanel,
     &UpgradeManager::UpdateSpeed},
    {"Capacity", "SEATS", "capacity", upgrade_keys::CurrentCapacity, upgrade_keys::CapacityPrice, false,
     static_cast<float>(tuning::kStartCapacity), tuning::kCapacityPrice, tuning::kCapacityPriceStep,
     &UpgradeManager::CapacityPrice, &UpgradeManager::CapacityupGradeFactore, &UpgradeManager::capacityPrice,
     &UpgradeManager::CapacityText, &UpgradeManager::capacityPanel, &UpgradeManager::UpdateCapacity},
    // The panel's third slot: its price label and animation are the manager's "bus" fields.
    {"Income", "INCOME", "income", upgrade_keys::Income, upgrade_keys::IncomePrice, false,
     static_cast<float>(tuning::kStartIncome), tuning::kIncomePrice, tuning::kIncomePriceStep,
     &UpgradeManager::incomePrice, &UpgradeManager::incomeupGradeFactore, &UpgradeManager::busPrice,
     &UpgradeManager::IncomeText, &UpgradeManager::busPanel, &UpgradeManager::UpdateIncome},
}};

// The row's level as the store holds it now (whole units).
inline int StoredUpgradeLevel(const UpgradeRow& row) {
  return row.floatLevel ? static_cast<int>(engine::Prefs::GetFloat(row.levelKey, 0.0f))
                        : engine::Prefs::GetInt(row.levelKey, 0);
}

}  // namespace content
