// The upgrade panel: on the first run of an installation it seeds the economy keys from the
// scene's values (under the marker "Start"); on every start it shows the stored levels and prices;
// its three buttons buy top speed (+2), bus capacity (+3) and income per passenger (+1) with coins.
// A purchase checks the stored balance against the stored price, spends through the wallet,
// raises the level and the price by its step, stores both, refreshes the panel, plays the drop
// sound, raises the upgrade event where there is one and pops a reaction over the main bus.
// An unaffordable purchase shakes its slot and pops the cash reaction; nothing else changes. A
// level already at the store's ceiling is not sold again: the slot shakes and no coin is taken.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

class UpgradeManager : public engine::Component {
 public:
  enum class Upgrade { Speed, Capacity, Income };
  enum class Refusal {
    NotEnoughCoins,  // the balance is below the price
    AtMax,           // the level is at the store's ceiling already
  };
  // A purchase was refused, for watchers of the run.
  engine::Event<Upgrade, Refusal> refused;

  // Levels and prices; authored as the first-run seeds, then mirrors of the store.
  float CurrentSpeed = 0.0f;  // "CurrentSpeed"
  int CurrentCapicty = 0;     // "CurrentCapacity"
  int CurrentBus = 0;         // "TotalBus"
  int income = 0;             // "Income": extra coins per dropped passenger
  int SpeedPrice = 0;         // "SpeedPrice"
  int CapacityPrice = 0;      // "CapacityPrice"
  int BusPrice = 0;           // "BusPrice"
  int incomePrice = 0;        // "IncomePrice"

  // Labels; each may be absent.
  engine::Ref<engine::Text> speedPrice;
  engine::Ref<engine::Text> capacityPrice;
  engine::Ref<engine::Text> busPrice;  // the third slot's price: the income upgrade
  engine::Ref<engine::Text> CapacityText;
  engine::Ref<engine::Text> SpeedText;
  engine::Ref<engine::Text> TotalbusText;  // the number of buses
  engine::Ref<engine::Text> IncomeText;    // the income level

  // The slots' "Pop" and "Shake" animations.
  engine::Ref<engine::TweenAnimation> speedPanel;
  engine::Ref<engine::TweenAnimation> capacityPanel;
  engine::Ref<engine::TweenAnimation> busPanel;  // the income slot

  // Price steps per purchase.
  int SpeedupGradeFactore = 0;
  int CapacityupGradeFactore = 0;
  int BusupGradeFactore = 0;
  int incomeupGradeFactore = 0;

  // The panel's buttons.
  void UpdateSpeed();
  void UpdateCapacity();
  void UpdateIncome();

  void OnCreate() override;

 private:
  void SeedOnFirstRun();
  void RestoreUnusable();
  void InitData();
  float UpGradeSpeed(float speed);
  int UpGradeCapacity(int capacity);
  int UpdareIncome(int Income);
  // No control buys bus cars; kept with the others so the stored count has one writer's rule.
  int UpGardeBus(int TotalBus);
  // The common start of a purchase: refuses a level at its ceiling with a shake; checks the
  // stored balance against the stored price (read by readPrice), refuses with a shake and the cash
  // reaction, or pays and pops the slot. True when paid.
  bool Pay(Upgrade which, int (*readPrice)(), engine::TweenAnimation* slot);
  void PlayUpgradeSound() const;
};
