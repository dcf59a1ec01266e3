/*
 * Checks how buying speed, capacity and income upgrades changes the stored economy, the labels,
 * the slot animations and the raised events. A test first prepares the store, the scene values or
 * the label switch and then loads; loading builds the panel, which seeds, repairs or reads the
 * store depending on what it finds there. Purchases go through the panel's button methods, after
 * which the store, the labels and the recorded events are compared. The store outlives a reload,
 * and its "Start" marker decides whether the scene's values are seeded, so tests set or delete
 * that marker before loading.
 */
#include "game/economy/upgrade_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/economy/stored_values.hpp"
#include "game/vehicle/bus_behaviour.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "tests/game/economy/economy_fixture.hpp"

using namespace holdline::testing;
using Dovrane::ExtendedPrefs;

namespace {

// The scene's values: the first-run seeds and the price steps.
struct PanelValues {
  // The starting levels and prices all differ, so a label or key tied to the wrong field shows up
  // in the comparisons. The fraction in 12.5 also proves that the speed is not cut to a whole
  // number on its way to the label.
  float speed = 12.5f;
  int capacity = 6, buses = 2, income = 1;
  int speedPrice = 100, capacityPrice = 80, busPrice = 500, incomePrice = 60;
  int speedStep = 25, capacityStep = 20, busStep = 100, incomeStep = 15;
};

engine::TweenClip Clip(const char* id) {
  return engine::TweenClip{
      .id = id, .kind = engine::TweenClipKind::Scale, .to = engine::Vec3{1.1f}, .duration = 0.2f};
}

class UpgradeTest : public EconomyTest {
 protected:
  PanelValues values;
  bool labels = true;
  engine::Ref<UpgradeManager> panel;
  engine::Ref<engine::Text> speedPriceText, capacityPriceText, incomePriceText, capacityText, speedText,
      busesText;
  // Both lists belong to the fixture, not to the scene, so they keep their entries across loads; a
  // test that loads more than once and expects exact contents has to clear them itself.
  std::vector<float> speedEvents;
  std::vector<int> capacityEvents;
  std::function<void()> afterPanel;  // built after the panel

  void SetUp() override {
    EconomyTest::SetUp();
    // The build is deferred to the load, so a test can still change values, labels or afterPanel
    // between SetUp and Load, and a Reload picks up whatever they hold by then.
    content = [this] { BuildPanel(); };
  }

  // The labels, in the order: speed price, capacity price, income price, capacity, speed, buses.
  std::vector<std::string> Labels() const {
    return {speedPriceText->text(), capacityPriceText->text(), incomePriceText->text(),
            capacityText->text(),   speedText->text(),         busesText->text()};
  }

  // The eight seeded keys in their seeding order: TotalBus, Income, CurrentCapacity, CurrentSpeed,
  // BusPrice, IncomePrice, CapacityPrice, SpeedPrice.
  static std::vector<float> StoredEconomy() {
    // The whole numbers are widened to float so that one vector comparison covers all eight
    // values, the speed included; the small amounts compared here convert exactly.
    return {static_cast<float>(ExtendedPrefs::TotalBus()),
            static_cast<float>(ExtendedPrefs::Income()),
            static_cast<float>(ExtendedPrefs::CurrentCapacity()),
            ExtendedPrefs::CurrentSpeed(),
            static_cast<float>(ExtendedPrefs::BusPrice()),
            static_cast<float>(ExtendedPrefs::IncomePrice()),
            static_cast<float>(ExtendedPrefs::CapacityPrice()),
            static_cast<float>(ExtendedPrefs::SpeedPrice())};
  }

 private:
  void BuildPanel() {
    using namespace engine;
    GameObject* canvas = &canvasRect->gameObject();
    Transform& under = canvas->transform();
    speedPriceText = BuildLabel("SpeedPrice", under);
    capacityPriceText = BuildLabel("CapacityPrice", under);
    incomePriceText = BuildLabel("IncomePrice", under);
    capacityText = BuildLabel("Capacity", under);
    speedText = BuildLabel("Speed", under);
    busesText = BuildLabel("Buses", under);
    // Each slot carries both clips, because a sale plays "Pop" and a refusal plays "Shake" on the
    // same object.
    auto slot = [&](const char* name) {
      return Make(name, &canvas->transform())
          ->AddComponent<TweenAnimation>(std::vector<TweenClip>{Clip("Pop"), Clip("Shake")});
    };

    auto* p = Make("UpgradeManager")->AddComponent<UpgradeManager>();
    p->CurrentSpeed = values.speed;
    p->CurrentCapicty = values.capacity;
    p->CurrentBus = values.buses;
    p->income = values.income;
    p->SpeedPrice = values.speedPrice;
    p->CapacityPrice = values.capacityPrice;
    p->BusPrice = values.busPrice;
    p->incomePrice = values.incomePrice;
    // The labels are built in any case and only the wiring is skipped, so Labels() can still read
    // their untouched text when the panel has none.
    if (labels) {
      p->speedPrice = speedPriceText;
      p->capacityPrice = capacityPriceText;
      // The panel's busPrice label shows the income price, and busPanel below is likewise the
      // income slot; the bus price itself has no label in this scene. Keep this pairing when
      // wiring a new label, or the income checks read the wrong object.
      p->busPrice = incomePriceText;
      p->CapacityText = capacityText;
      p->SpeedText = speedText;
      p->TotalbusText = busesText;
    }
    p->speedPanel = slot("SpeedSlot");
    p->capacityPanel = slot("CapacitySlot");
    p->busPanel = slot("IncomeSlot");
    p->SpeedupGradeFactore = values.speedStep;
    p->CapacityupGradeFactore = values.capacityStep;
    p->BusupGradeFactore = values.busStep;
    p->incomeupGradeFactore = values.incomeStep;
    panel = p;
    // These handlers are added again on every build. The purchase test expects exactly one entry
    // after its second and third load too, so subscriptions from an earlier scene must be gone by
    // then.
    EventManager::onSpeedUpgarde.Add([this](float s) { speedEvents.push_back(s); });
    EventManager::onCossterDataUpdate.Add([this](int c) { capacityEvents.push_back(c); });
    if (afterPanel) afterPanel();
  }
};

TEST_F(UpgradeTest, TheFirstRunSeedsTheStoreFromTheSceneAndShowsIt) {
  Load();
  EXPECT_EQ(log.Count("StartInit"), 1);
  EXPECT_TRUE(ExtendedPrefs::GetBool("Start"));
  // In seeding order: 2 buses, income 1, capacity 6, speed 12.5, then the bus, income, capacity
  // and speed prices.
  EXPECT_EQ(StoredEconomy(), (std::vector<float>{2, 1, 6, 12.5f, 500, 60, 80, 100}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"100", "80", "60", "6", "12.5", "2"}));
}

TEST_F(UpgradeTest, SeedingHappensOncePerInstallation) {
  Load();
  // Members not named here keep their defaults. A second seeding would therefore show as 4 buses,
  // income 9, capacity 1, speed 30 and speed price 1, while the other three prices could not
  // reveal it.
  values = PanelValues{.speed = 30.0f, .capacity = 1, .buses = 4, .income = 9, .speedPrice = 1};
  log.Clear();
  Reload();
  EXPECT_EQ(log.Count("StartInit"), 0);
  EXPECT_EQ(StoredEconomy(), (std::vector<float>{2, 1, 6, 12.5f, 500, 60, 80, 100}));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"100", "80", "60", "6", "12.5", "2"}));
  EXPECT_EQ(panel->CurrentSpeed, 12.5f);  // the fields mirror the store, not the scene
}

// One purchase kind: its button, its slot, what it raises and how it reads back.
struct Kind {
  const char* name;
  // A pointer to member, so the tests can run the same steps for each kind and call the button on
  // whichever panel the latest load built.
  void (UpgradeManager::*button)();
  // The slot is looked up through the panel at the time of the check, since every load creates new
  // slot objects.
  engine::TweenAnimation* (*slot)(UpgradeManager&);
  int (*price)();
  float (*level)();
  // How much one purchase adds to the level, and below it to the price: speed goes from 12.5 to
  // 14.5 and its price from 100 to 125.
  float step;
  int priceStep;
};

const Kind kKinds[] = {
    {"speed", &UpgradeManager::UpdateSpeed, [](UpgradeManager& p) { return p.speedPanel.Get(); },
     &ExtendedPrefs::SpeedPrice, [] { return ExtendedPrefs::CurrentSpeed(); }, 2.0f, 25},
    {"capacity", &UpgradeManager::UpdateCapacity, [](UpgradeManager& p) { return p.capacityPanel.Get(); },
     &ExtendedPrefs::CapacityPrice, [] { return static_cast<float>(ExtendedPrefs::CurrentCapacity()); }, 3.0f,
     20},
    {"income", &UpgradeManager::UpdateIncome, [](UpgradeManager& p) { return p.busPanel.Get(); },
     &ExtendedPrefs::IncomePrice, [] { return static_cast<float>(ExtendedPrefs::Income()); }, 1.0f, 15},
};

TEST_F(UpgradeTest, ABalanceEqualToThePriceBuysTheUpgrade) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // Deleting everything also removes the first-run marker, so the next load seeds afresh and no
    // kind sees the levels or prices left by the one before.
    engine::Prefs::DeleteAll();
    speedEvents.clear();
    capacityEvents.clear();
    Load();
    driver.Step();
    // Price and level are read before the purchase, because the button overwrites both. For
    // capacity they are 80 and 6, and afterwards the store must hold 100 and 9 with no coins left.
    const int price = kind.price();
    const float level = kind.level();
    Store(price);
    const int sounds = Sounds();
    (panel.Get()->*kind.button)();

    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(wallet->_c, 0);
    EXPECT_EQ(hudText->text(), "0");
    EXPECT_EQ(kind.level(), level + kind.step);
    EXPECT_EQ(kind.price(), price + kind.priceStep);
    EXPECT_TRUE(kind.slot(*panel)->IsPlaying("Pop"));
    EXPECT_FALSE(kind.slot(*panel)->IsPlaying("Shake"));
    EXPECT_EQ(Showing("Smile"), 1);
    EXPECT_EQ(Showing("Cash"), 0);
    EXPECT_EQ(Sounds(), sounds + 1);
    const std::string name = kind.name;
    // Only the speed purchase may raise the speed event and only capacity its own, each once and
    // carrying the new level, not the increase: 14.5 and 9. The income purchase leaves both lists
    // empty.
    EXPECT_EQ(speedEvents, name == "speed" ? std::vector<float>{level + 2.0f} : std::vector<float>{});
    EXPECT_EQ(capacityEvents,
              name == "capacity" ? std::vector<int>{static_cast<int>(level) + 3} : std::vector<int>{});
  }
  // The panel shows the last state: income bought once after a fresh seeding.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"100", "80", "75", "6", "12.5", "2"}));
}

TEST_F(UpgradeTest, OneCoinShortShakesTheSlotAndChangesNothing) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    engine::Prefs::DeleteAll();
    Load();
    driver.Step();
    // The stored balances are 99, 79 and 59 against prices of 100, 80 and 60, the nearest miss for
    // each kind.
    Store(kind.price() - 1);
    const std::vector<float> before = StoredEconomy();
    const std::vector<std::string> labelsBefore = Labels();
    const int sounds = Sounds();
    (panel.Get()->*kind.button)();

    EXPECT_EQ(Stored(), kind.price() - 1);
    EXPECT_EQ(StoredEconomy(), before);
    EXPECT_EQ(Labels(), labelsBefore);
    EXPECT_TRUE(kind.slot(*panel)->IsPlaying("Shake"));
    EXPECT_FALSE(kind.slot(*panel)->IsPlaying("Pop"));
    EXPECT_EQ(Showing("Cash"), 1);
    EXPECT_EQ(Showing("Smile"), 0);
    EXPECT_EQ(Sounds(), sounds);
  }
  // Nothing clears the lists inside the loop, so this covers all three refusals.
  EXPECT_TRUE(speedEvents.empty());
  EXPECT_TRUE(capacityEvents.empty());
}

TEST_F(UpgradeTest, PricesGrowByTheirStepWithEveryPurchase) {
  Load();
  driver.Step();
  Store(10000);
  for (int n = 1; n <= 3; ++n) {
    panel->UpdateSpeed();
    EXPECT_EQ(ExtendedPrefs::SpeedPrice(), 100 + n * 25);
    EXPECT_FLOAT_EQ(ExtendedPrefs::CurrentSpeed(), 12.5f + n * 2.0f);
  }
  // Each purchase costs the price shown before it, and the step applies to the next one: 100, 125
  // and 150 are taken, which leaves 9625 and a price of 175.
  EXPECT_EQ(Stored(), 10000 - 100 - 125 - 150);
  EXPECT_EQ(speedPriceText->text(), "175");
}

// The stored balance alone decides: 60 is exactly the seeded income price, so the sale goes
// through, empties the store and raises income from 1 to 2.
TEST_F(UpgradeTest, PurchasesReadTheStoredBalanceNotTheWalletsCache) {
  Load();
  driver.Step();
  wallet->_c = 0;
  Store(60);  // the store holds enough for the income upgrade
  panel->UpdateIncome();
  EXPECT_EQ(Stored(), 0);
  EXPECT_EQ(ExtendedPrefs::Income(), 2);
}

TEST_F(UpgradeTest, AfterARestartThePanelShowsAndContinuesFromTheStoredLevels) {
  Load();
  driver.Step();
  Store(1000);
  panel->UpdateIncome();
  panel->UpdateIncome();
  panel->UpdateCapacity();
  Reload();
  // Two income purchases raise that price from 60 to 90, and one capacity purchase lifts its price
  // to 100 and the capacity to 9. Speed was not bought, so it keeps 100 and 12.5.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"100", "100", "90", "9", "12.5", "2"}));
  EXPECT_EQ(panel->income, 3);
  panel->UpdateIncome();
  EXPECT_EQ(ExtendedPrefs::Income(), 4);
  EXPECT_EQ(ExtendedPrefs::IncomePrice(), 60 + 3 * 15);
  // The third income purchase costs the reloaded 90, not the scene's 60, which leaves 695 of the
  // 1000 coins.
  EXPECT_EQ(Stored(), 1000 - 60 - 75 - 80 - 90);
}

TEST_F(UpgradeTest, MissingLabelsAreSkipped) {
  labels = false;
  Load();
  driver.Step();
  Store(500);
  panel->UpdateSpeed();
  panel->UpdateCapacity();
  // The labels stay at the text they were built with, while the purchases themselves still go
  // through.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"-", "-", "-", "-", "-", "-"}));
  EXPECT_FLOAT_EQ(ExtendedPrefs::CurrentSpeed(), 14.5f);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The speed upgrade bought while the bus drives becomes its top speed at once.
class SpeedUpgradeDriveTest : public UpgradeTest {
 protected:
  // Held by the fixture as well as by the controller, so the test can read moveSpeed directly.
  std::shared_ptr<Kestrova::CharacterController3::BusBehaviour> drive =
      std::make_shared<Kestrova::CharacterController3::BusBehaviour>();
  engine::Ref<engine::SplineFollower> follower;

  void SetUp() override {
    UpgradeTest::SetUp();
    drive->speedUpFactor = 2.0f;
    // BuildPanel calls this last, so the panel already exists when the bus is added. The registry
    // must exist by then as well, because the bus controller is entered into it here.
    afterPanel = [this] {
      auto* track = Make("Track")->AddComponent<engine::SplineComputer>();
      // The straight track is 1000 units long, which leaves ample room for the eight seconds
      // driven below.
      track->SetPoints({{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}});
      engine::GameObject* busObject = Make("Driver");
      follower = busObject->AddComponent<engine::SplineFollower>();
      follower->SetSpline(track);
      auto* controller = busObject->AddComponent<Kestrova::CharacterController3::BusController>();
      controller->behaviours = {drive};
      registry->busController = controller;
    };
  }
};

TEST_F(SpeedUpgradeDriveTest, TheMovingBusTakesTheBoughtTopSpeedAtOnce) {
  Load();
  driver.Step();
  GameController::changeGameState.Raise(GameState::Gameplay);
  driver.PointerDown({540.0f, 300.0f});
  // The pointer stays down through both stretches, and the follower gets time to gain speed before
  // it is measured.
  driver.StepSeconds(4.0f);
  EXPECT_NEAR(follower->followSpeed, 12.5f, 0.05f);  // the seeded top speed

  Store(100);
  panel->UpdateSpeed();
  // The behaviour's top speed changes within the purchase call, 12.5 + 2 = 14.5, with no frame in
  // between; the follower is checked only after more driving.
  EXPECT_FLOAT_EQ(drive->moveSpeed, 14.5f);
  driver.StepSeconds(4.0f);
  EXPECT_NEAR(follower->followSpeed, 14.5f, 0.05f);
  driver.PointerUp();
}

}  // namespace

namespace {

// A store that has the first-run marker but lost (or never got) the values it guards: each value is
// put back from the scene, one line naming its key, and the bus gets a top speed it can drive at.
struct Damaged {
  const char* what;
  std::function<void()> damage;
  // The key that damage() spoils, which is also the only one the log may name.
  const char* key;
  const char* start;  // the scene's value, as the line writes it
};

class UpgradeRepairTest : public UpgradeTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(UpgradeRepairTest, AMissingOrUnusableValueIsResetToItsStartingValueWithOneLine) {
  // With the marker present the load must not seed, so a value that comes back can only come from
  // the repair.
  ExtendedPrefs::SetBool("Start", true);
  for (const char* key : {"TotalBus", "Income", "CurrentCapacity", "BusPrice", "IncomePrice", "CapacityPrice",
                          "SpeedPrice"})
    engine::Prefs::SetInt(key, 3);
  // All eight values are usable at this point; damage() then spoils exactly one of them.
  ExtendedPrefs::SetCurrentSpeed(5.0f);
  GetParam().damage();
  Load();
  EXPECT_TRUE(log.Has(std::string("UpgradeManager: \"") + GetParam().key +
                      "\" is missing or unusable in the store; it is reset to its starting value " +
                      GetParam().start));
  // Only lines with this opening, quote included, are counted, so other messages from the panel do
  // not disturb the total.
  int lines = 0;
  for (const auto& l : log.Lines()) lines += l.text.starts_with("UpgradeManager: \"") ? 1 : 0;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(log.Count("StartInit"), 0);  // the rest of the store is kept
  // No case damages these two, so they must still be 3 + 3; a full reseeding would give 2 + 1
  // instead.
  EXPECT_EQ(ExtendedPrefs::TotalBus() + ExtendedPrefs::Income(), 6);
  // This also fails for NaN, since every ordered comparison with NaN is false.
  EXPECT_GT(ExtendedPrefs::CurrentSpeed(), 0.0f);
}

// The cases cover absent keys, values of the wrong type and values out of range. The capacity of
// 2147483647 is the largest 32-bit int, so adding the purchase step of 3 to it would overflow.
const Damaged kDamaged[] = {
    {"SpeedMissing", [] { engine::Prefs::DeleteKey("CurrentSpeed"); }, "CurrentSpeed", "12.5"},
    {"SpeedNaN", [] { engine::Prefs::SetFloat("CurrentSpeed", std::nanf("")); }, "CurrentSpeed", "12.5"},
    {"SpeedInfinite", [] { engine::Prefs::SetFloat("CurrentSpeed", INFINITY); }, "CurrentSpeed", "12.5"},
    {"SpeedZero", [] { engine::Prefs::SetFloat("CurrentSpeed", 0.0f); }, "CurrentSpeed", "12.5"},
    {"SpeedNegative", [] { engine::Prefs::SetFloat("CurrentSpeed", -4.0f); }, "CurrentSpeed", "12.5"},
    {"SpeedHuge", [] { engine::Prefs::SetFloat("CurrentSpeed", 1e30f); }, "CurrentSpeed", "12.5"},
    {"SpeedAsText", [] { engine::Prefs::SetString("CurrentSpeed", "fast"); }, "CurrentSpeed", "12.5"},
    {"CapacityMissing", [] { engine::Prefs::DeleteKey("CurrentCapacity"); }, "CurrentCapacity", "6"},
    {"CapacityNegative", [] { engine::Prefs::SetInt("CurrentCapacity", -1); }, "CurrentCapacity", "6"},
    {"CapacityNearOverflow", [] { engine::Prefs::SetInt("CurrentCapacity", 2147483647); }, "CurrentCapacity", "6"},
    {"PriceAsFloat", [] { engine::Prefs::SetFloat("SpeedPrice", 2.0f); }, "SpeedPrice", "100"},
};

// The what text becomes the test's name suffix, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Store, UpgradeRepairTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.what); });

// A level at the store's ceiling is not sold again: the slot shakes, no coin is taken and the
// price stays; the refusal says why. Below the ceiling the sums stay at it, never negative.
TEST_F(UpgradeTest, UpgradesAtTheCeilingAreRefusedWithoutTakingCoins) {
  // The marker keeps the load from seeding over the values set here. The zero prices rule out a
  // lack of coins, so the ceiling is the only possible reason for the first two refusals.
  ExtendedPrefs::SetBool("Start", true);
  for (const char* key : {"TotalBus", "Income", "BusPrice", "IncomePrice", "CapacityPrice", "SpeedPrice"})
    engine::Prefs::SetInt(key, 0);
  engine::Prefs::SetInt("CurrentCapacity", Dovrane::StoredValues::kMaxAmount);
  ExtendedPrefs::SetCurrentSpeed(Dovrane::StoredValues::kMaxSpeed);
  engine::Prefs::SetInt("Income", Dovrane::StoredValues::kMaxAmount - 1);
  ExtendedPrefs::SetCoins(10);
  Load();
  std::vector<std::pair<UpgradeManager::Upgrade, UpgradeManager::Refusal>> refused;
  // The panel is created by the load, so the handler can be added only after it.
  panel->refused.Add([&](UpgradeManager::Upgrade u, UpgradeManager::Refusal r) { refused.emplace_back(u, r); });
  panel->UpdateCapacity();
  panel->UpdateSpeed();
  EXPECT_EQ(ExtendedPrefs::CurrentCapacity(), Dovrane::StoredValues::kMaxAmount);
  EXPECT_EQ(ExtendedPrefs::CurrentSpeed(), Dovrane::StoredValues::kMaxSpeed);
  EXPECT_EQ(ExtendedPrefs::CapacityPrice(), 0);
  EXPECT_EQ(ExtendedPrefs::SpeedPrice(), 0);
  EXPECT_EQ(ExtendedPrefs::Coins(), 10);
  using U = UpgradeManager::Upgrade;
  using R = UpgradeManager::Refusal;
  EXPECT_EQ(refused, (std::vector<std::pair<U, R>>{{U::Capacity, R::AtMax}, {U::Speed, R::AtMax}}));

  panel->UpdateIncome();  // one below the ceiling: sold, and the sum stops at it
  EXPECT_EQ(ExtendedPrefs::Income(), Dovrane::StoredValues::kMaxAmount);
  EXPECT_EQ(ExtendedPrefs::IncomePrice(), values.incomeStep);
  panel->UpdateIncome();
  EXPECT_EQ(ExtendedPrefs::IncomePrice(), values.incomeStep) << "nothing sold at the ceiling";
  // The price is now 15 and only 10 coins are stored, yet the reason is still AtMax: the ceiling
  // is tested before the balance.
  EXPECT_EQ(refused.back(), (std::pair<U, R>{U::Income, R::AtMax}));
}

// Too few coins: refused for that reason.
TEST_F(UpgradeTest, APurchaseWithTooFewCoinsIsRefusedForWantOfCoins) {
  // With the marker set and only the speed price stored, the panel keeps that price; 99 coins are
  // then one short of it.
  ExtendedPrefs::SetBool("Start", true);
  engine::Prefs::SetInt("SpeedPrice", 100);
  ExtendedPrefs::SetCoins(99);
  Load();
  std::vector<UpgradeManager::Refusal> why;
  panel->refused.Add([&](UpgradeManager::Upgrade, UpgradeManager::Refusal r) { why.push_back(r); });
  panel->UpdateSpeed();
  EXPECT_EQ(why, std::vector<UpgradeManager::Refusal>{UpgradeManager::Refusal::NotEnoughCoins});
  EXPECT_EQ(ExtendedPrefs::Coins(), 99);
}

}  // namespace
