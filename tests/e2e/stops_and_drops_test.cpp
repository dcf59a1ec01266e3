// Passengers picked up at a bus stop pay at a drop station, and the coins stay in the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/tuning/tuning.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/convoy/count_text.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/event_manager.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/passenger_base.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

class StopsAndDrops : public GameSceneTest {
 protected:
  // Plays the stops level: fills the bus at the stop, then lets everyone off at the drop station.
  // Returns how many rode.
  int CarryAFullBus() {
    const int capacity = Bus().pessengerCapacity;
    EXPECT_GT(capacity, 0) << "the bus takes its capacity from the store";
    const int boarding = std::min(capacity, kWaitingAtTheStop);
    Play();
    if (HasFatalFailure()) return 0;
    // At the stop the waiting passengers walk over until the bus is full; boarding pays nothing.
    EXPECT_TRUE(StopAt(kBusStopAt));
    EXPECT_TRUE(StepUntil([&] { return Bus().currentPessenger == boarding; }, 10.0f))
        << Bus().currentPessenger << " of " << boarding << " boarded";
    StepSeconds(1.0f);
    EXPECT_EQ(Bus().currentPessenger, boarding) << "a full bus takes nobody else";
    EXPECT_EQ(TextOf(Bus().availableCapacity), holdline::convoy::CountText(boarding));
    const int rode = Bus().currentPessenger;
    // At the drop station they get off one by one and pay.
    EXPECT_TRUE(StopAt(kDropStationAt));
    EXPECT_TRUE(StepUntil([&] { return Bus().currentPessenger == 0; }, 10.0f))
        << Bus().currentPessenger << " still aboard";
    StepSeconds(1.5f);  // the last flying coins land on the counter
    EXPECT_EQ(TextOf(Bus().availableCapacity), holdline::convoy::CountText(0));
    return rode;
  }
};

// Passengers sent earlier in a visit may sit down before the stop sends the rest: each waiting
// passenger still gets a free seat.
TEST_F(StopsAndDrops, PassengersSeatedDuringAVisitLeaveNoSeatEmpty) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kStops);
    engine::Prefs::SetInt(keys::CurrentCapacity, kWaitingAtTheStop);
  });
  ASSERT_EQ(Bus().pessengerCapacity, kWaitingAtTheStop);
  BusStop* stop = FindInLevel<BusStop>();
  ASSERT_NE(stop, nullptr);
  ASSERT_NO_FATAL_FAILURE(Play());
  // Up to the stop, then in at a crawling top speed (a finger on the screen sends nobody).
  ASSERT_TRUE(StopAt(kBusStopAt - 18.0));
  EventManager::onSpeedUpgarde.Raise(1.0f);
  ASSERT_TRUE(DriveTo(kBusStopAt - 10.0, 20.0f));
  Release();
  // Two are sent; a finger pauses the sending while they sit down, the bus creeping on.
  ASSERT_TRUE(StepUntil([&] { return stop->moveTo >= 2; }, 5.0f));
  Hold();
  ASSERT_TRUE(StepUntil([&] { return Bus().currentPessenger >= 2; }, 10.0f));
  ASSERT_LT(stop->moveTo, kWaitingAtTheStop) << "everyone was sent before anyone sat down";
  Release();

  EXPECT_TRUE(StepUntil([&] { return Bus().currentPessenger == kWaitingAtTheStop; }, 10.0f))
      << Bus().currentPessenger << " of " << kWaitingAtTheStop << " boarded";
}

TEST_F(StopsAndDrops, EachPassengerPaysIncomePlusOneAndTheBalanceSurvivesARestart) {
  constexpr int kIncome = 2;  // not the first-run seed, so "Income + 1" is told from a constant
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kStops);
    engine::Prefs::SetInt(keys::Income, kIncome);
  });
  ASSERT_EQ(Level().index, kStops);
  ASSERT_EQ(engine::Prefs::GetInt(keys::Coins), 0);

  const int rode = CarryAFullBus();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(rode, 0);
  const int earned = rode * (kIncome + 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), earned);
  EXPECT_EQ(TextOf(Wallet().coinUIText), std::to_string(earned));

  // A new process on the same profile starts with that balance.
  RestartProcess();
  LoadGame();
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), earned);
  EXPECT_EQ(engine::Prefs::GetInt(keys::Income), kIncome);
  EXPECT_EQ(TextOf(Wallet().coinUITextHome), std::to_string(earned));
}

TEST_F(StopsAndDrops, AnIncomeBoughtOnTheHomeScreenRaisesThePay) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kStops);
    engine::Prefs::SetInt(keys::Coins, engine::Prefs::GetInt(keys::IncomePrice));
  });
  const int income = engine::Prefs::GetInt(keys::Income);
  const int price = engine::Prefs::GetInt(keys::IncomePrice);
  ASSERT_GT(price, 0);

  Tap(ButtonNamed("Income"));
  EXPECT_EQ(engine::Prefs::GetInt(keys::Income), income + 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::IncomePrice), price + content::tuning::kIncomePriceStep);
  ASSERT_EQ(engine::Prefs::GetInt(keys::Coins), 0);

  const int rode = CarryAFullBus();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), rode * (income + 2));
}

TEST_F(StopsAndDrops, AnEmptyBusAtADropStationThatNeverDroppedGetsOneSadFace) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kStops); });
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(DriveTo(kBusStopAt + 20.0));  // held past the stop: nobody boards
  ASSERT_EQ(Bus().currentPessenger, 0);
  // The station reacts as soon as the player lets go, while the bus still coasts in.
  ASSERT_TRUE(ReleaseToStopAt(kDropStationAt));
  EXPECT_EQ(CountPopups("Sad", 4.0f), 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), 0);
}

// Letting go for a moment while the bus runs through a stop sends a passenger after it; driving
// off holding turns the walker back with a sad face, and the stop fills the place it left.
TEST_F(StopsAndDrops, DrivingOffMidBoardingTurnsTheWalkersBack) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kStops); });
  BusStop* stop = FindInLevel<BusStop>();
  ASSERT_NE(stop, nullptr);
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(StepUntil([&] { return stop->availablePessengers.size() == kWaitingAtTheStop; }, 1.0f));
  const std::vector<engine::Ref<PassengerBase>> waiting = stop->availablePessengers;

  ASSERT_TRUE(DriveTo(kBusStopAt - 5.0));
  Release();
  ASSERT_TRUE(StepUntil([&] { return stop->moveTo > 0; }, 0.5f)) << "nobody was sent";
  Hold();
  const int sent = stop->moveTo;
  ASSERT_GT(Speed(), 15.0f);
  const int sad = CountPopups("Sad", 2.0f);
  ASSERT_TRUE(DriveTo(kBusStopAt + 30.0));
  StepSeconds(0.5f);

  EXPECT_EQ(Bus().currentPessenger, 0) << "a walker caught the bus";
  EXPECT_EQ(sad, sent) << "one sad face per walker turned back";
  EXPECT_EQ(stop->moveTo, 0);
  ASSERT_EQ(stop->availablePessengers.size(), std::size_t{kWaitingAtTheStop})
      << "the stop refills every place it sent from";
  int stayed = 0;
  for (const auto& p : stop->availablePessengers)
    stayed += std::any_of(waiting.begin(), waiting.end(), [&](const auto& w) { return w.Get() == p.Get(); });
  EXPECT_EQ(stayed, kWaitingAtTheStop - sent) << "the walkers left the stop's list; the others wait on";
}

}  // namespace
}  // namespace holdline::e2e
