// Passengers picked up at a bus stop pay at a drop station, and the coins stay in the profile.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/prefs.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/stored_keys.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

class StopsAndDrops : public GameSceneTest {};

// The bus counter's form: one-digit counts get a leading zero.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

TEST_F(StopsAndDrops, EachPassengerPaysIncomePlusOneAndTheBalanceSurvivesARestart) {
  constexpr int kIncome = 2;  // not the first-run seed, so "Income + 1" is told from a constant
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kStops);
    engine::Prefs::SetInt(keys::Income, kIncome);
  });
  ASSERT_EQ(Level().index, kStops);
  const int capacity = Bus().pessengerCapacity;
  ASSERT_GT(capacity, 0) << "the bus takes its capacity from the store";
  ASSERT_EQ(engine::Prefs::GetInt(keys::Coins), 0);
  Play();

  // At the stop the waiting passengers walk over until the bus is full; boarding pays nothing.
  ASSERT_TRUE(StopAt(kBusStopAt));
  ASSERT_TRUE(StepUntil([&] { return Bus().currentPessenger == capacity; }, 10.0f))
      << Bus().currentPessenger << " of " << capacity << " boarded";
  StepSeconds(1.0f);
  EXPECT_EQ(Bus().currentPessenger, capacity) << "a full bus takes nobody else";
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), 0);
  EXPECT_EQ(TextOf(Bus().availableCapacity), TwoDigits(capacity));

  // At the drop station they get off one by one and pay.
  ASSERT_TRUE(StopAt(kDropStationAt));
  ASSERT_TRUE(StepUntil([&] { return Bus().currentPessenger == 0; }, 10.0f))
      << Bus().currentPessenger << " still aboard";
  StepSeconds(1.5f);  // the last flying coins land on the counter
  const int earned = capacity * (kIncome + 1);
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), earned);
  EXPECT_EQ(TextOf(Wallet().coinUIText), std::to_string(earned));
  EXPECT_EQ(TextOf(Bus().availableCapacity), "00");

  // A new process on the same profile starts with that balance.
  RestartProcess();
  LoadGame();
  EXPECT_EQ(engine::Prefs::GetInt(keys::Coins), earned);
  EXPECT_EQ(engine::Prefs::GetInt(keys::Income), kIncome);
  EXPECT_EQ(TextOf(Wallet().coinUITextHome), std::to_string(earned));
}

}  // namespace
}  // namespace holdline::e2e
