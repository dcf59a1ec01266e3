// The balance's goals, asserted on the real levels with the player models, so that retuning a
// level or a price cannot quietly make the game trivial or impossible again. Each test plays a
// few runs of one model (app/balance_run.hpp); scripts/balance measures the same over more seeds.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/balance_run.hpp"
#include "engine/core/log.hpp"

namespace {

using nlohmann::json;

json PlayModel(const char* model, std::uint64_t seed, int levels, int tries = 1) {
  engine::LogCapture quiet;
  json run =
      app::PlayBalanceRun({.model = model, .seed = seed, .levels = levels, .tries = tries, .eventsFile = {}});
  EXPECT_FALSE(run.contains("error")) << run.dump();
  EXPECT_FALSE(run.value("timedOut", true)) << model << " " << seed;
  return run;
}

// The first try of each level, by level number.
std::map<int, json> FirstTries(const json& run) {
  std::map<int, json> out;
  for (const json& a : run["attempts"])
    if (a["try"] == 1) out[a["level"].get<int>()] = a;
  return out;
}

bool Completed(const json& attempt) { return attempt.value("result", "") == "Complete"; }

int Lost(const json& attempt) {
  int lost = 0;
  for (const auto& item : attempt["lost"].items()) lost += item.value().get<int>();
  return lost;
}

// Holding for ever is no way to play: it fails within the first three levels and most later ones,
// the curves (Left, Right) and hills (Up) taking its riders.
TEST(BalanceGoals, TheHolderFailsEarlyAndMostLevelsLater) {
  const auto tries = FirstTries(PlayModel("holder", 1, 12));
  ASSERT_EQ(tries.size(), 12u);
  EXPECT_FALSE(Completed(tries.at(1)) && Completed(tries.at(2)) && Completed(tries.at(3)));
  int failedLater = 0;
  for (int level = 4; level <= 12; ++level) failedLater += Completed(tries.at(level)) ? 0 : 1;
  EXPECT_GT(failedLater, 9 / 2);
  std::set<std::string> costly;
  for (int level = 1; level <= 3; ++level)
    for (const auto& item : tries.at(level)["lost"].items())
      if (item.value().get<int>() > 0) costly.insert(item.key());
  for (const char* kind : {"Left", "Right", "Up"})
    EXPECT_TRUE(costly.count(kind)) << kind << " cost the holder nothing";
}

// Holding and letting go to a beat, blind to the track, sometimes fails: letting go in a green
// (TopDown) zone throws riders off.
TEST(BalanceGoals, TheRhythmPlayerFailsSometimesAndTheGreenZonesCostIt) {
  int completed = 0, failed = 0, lostToTopDown = 0;
  for (std::uint64_t seed : {1u, 2u}) {
    for (const auto& [level, attempt] : FirstTries(PlayModel("rhythm", seed, 3))) {
      (Completed(attempt) ? completed : failed) += 1;
      lostToTopDown += attempt["lost"]["TopDown"].get<int>();
    }
  }
  EXPECT_GT(completed, 0);
  EXPECT_GT(failed, 0);
  EXPECT_GT(lostToTopDown, 0);
}

// A player who reads the boards, stops at stations and buys upgrades completes nearly every level
// at the first try, though not without losing a rider now and then, and more of them as the
// levels go on; what a drop pays buys an upgrade by the end of the second level, and each upgrade
// shows in the next level.
TEST(BalanceGoals, TheReaderCompletesNearlyEverythingAndItsUpgradesShow) {
  for (std::uint64_t seed : {3u}) {  // one run of twelve levels is most of this file's time
    const json run = PlayModel("reader", seed, 12);
    const auto tries = FirstTries(run);
    ASSERT_EQ(tries.size(), 12u);
    int completed = 0, lost = 0;
    for (const auto& [level, attempt] : tries) {
      completed += Completed(attempt) ? 1 : 0;
      lost += Lost(attempt);
    }
    EXPECT_GE(completed, 9) << "seed " << seed;
    EXPECT_GT(lost, 0) << "seed " << seed << ": the reader never lost a rider";
    // The levels grow harder: the last four cost more riders than the first four.
    int early = 0, late = 0;
    for (int level = 1; level <= 4; ++level) early += Lost(tries.at(level));
    for (int level = 9; level <= 12; ++level) late += Lost(tries.at(level));
    EXPECT_GT(late, early) << "seed " << seed;
    ASSERT_FALSE(run["purchases"].empty());
    EXPECT_LE(run["purchases"][0]["level"].get<int>(), 3) << "nothing bought by the end of level 2";

    // More seats fill at the next stop; more income pays more per passenger at the next drop.
    bool capacityShown = false, incomeShown = false;
    for (const auto& [level, attempt] : tries) {
      if (!tries.count(level - 1)) continue;
      const json& before = tries.at(level - 1);
      if (attempt["capacity"] > before["capacity"] && attempt["boarded"] > before["capacity"])
        capacityShown = true;
      const int boarded = attempt["boarded"].get<int>();
      if (attempt["income"] > before["income"] && boarded > 0 &&
          attempt["earned"].get<int>() >= boarded * (attempt["income"].get<int>() + 1))
        incomeShown = true;
    }
    EXPECT_TRUE(capacityShown) << "seed " << seed;
    EXPECT_TRUE(incomeShown) << "seed " << seed;
  }
}

// The same reader who never stops at bus stops has nobody to drop and nothing to spend.
TEST(BalanceGoals, TheSkipperCannotBuyAnUpgradeByTheEndOfLevelTwo) {
  const json run = PlayModel("skipper", 1, 3);
  for (const json& p : run["purchases"]) EXPECT_GT(p["level"].get<int>(), 3) << p.dump();
  const auto tries = FirstTries(run);
  ASSERT_TRUE(tries.count(3));
  EXPECT_LT(tries.at(3)["coinsStart"].get<int>(), tries.at(3)["cheapestUpgrade"].get<int>());
}

// The built-in player still completes all twelve levels from a fresh profile, losing nobody.
TEST(BalanceGoals, TheAutopilotCompletesAllTwelve) {
  const auto tries = FirstTries(PlayModel("autopilot", 1, 12));
  ASSERT_EQ(tries.size(), 12u);
  for (const auto& [level, attempt] : tries) {
    EXPECT_TRUE(Completed(attempt)) << "level " << level;
    EXPECT_EQ(Lost(attempt), 0) << "level " << level;
  }
}

}  // namespace
