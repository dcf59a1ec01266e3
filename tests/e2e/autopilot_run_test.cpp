// Whole runs of the real game scene, played by the autopilot through the executable's run loop.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"
#include "engine/core/log.hpp"
#include "tests/support/event_lines.hpp"
#include "tests/support/test_folder.hpp"

namespace {

using holdline::testing::OfKind;

namespace fs = std::filesystem;
using nlohmann::json;

class AutopilotRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = holdline::testing::FreshTestFolder("holdline_e2e_");
  }
  void TearDown() override { fs::remove_all(root); }

  // Plays `levels` levels with the autopilot on the profile in root/data; returns the events.
  std::vector<json> Play(int levels, int run, std::optional<std::uint64_t> seed = std::nullopt,
                         bool freshProfile = false) {
    if (freshProfile) fs::remove_all(root / "data");
    app::AppOptions options;
    options.seed = seed;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.dataDir = (root / "data").string();
    options.eventsFile = (root / ("events" + std::to_string(run) + ".jsonl")).string();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int code =
        app::RunHeadless(options, {out, err, [](const char*) -> const char* { return nullptr; }, {}});
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(code, 0);
    return holdline::testing::ReadEventLines<json>(options.eventsFile);
  }

  engine::LogCapture quiet;
  fs::path root;
};

// Each launch draws a fresh seed and names it first in the event log; that seed replays the run.
TEST_F(AutopilotRunTest, ALaunchNamesItsFreshSeedAndThatSeedReplaysTheRun) {
  const auto first = Play(1, 1, std::nullopt, true);
  const auto second = Play(1, 2, std::nullopt, true);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  ASSERT_EQ(first.front().value("event", ""), "session");
  ASSERT_EQ(second.front().value("event", ""), "session");
  const auto seed = first.front()["seed"].get<std::uint64_t>();
  EXPECT_NE(seed, second.front()["seed"].get<std::uint64_t>()) << "two launches drew the same seed";

  const auto replay = Play(1, 3, seed, true);
  ASSERT_EQ(replay.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(replay[i], first[i]) << "line " << i + 1;
}

TEST_F(AutopilotRunTest, TheAutopilotCompletesTheFirstThreeLevels) {
  const auto events = Play(3, 1);
  std::vector<std::string> ends;
  for (const auto& e : OfKind(events, "state"))
    if (e["state"] == "Complete" || e["state"] == "Fail") ends.push_back(e["state"]);
  EXPECT_EQ(ends, (std::vector<std::string>{"Complete", "Complete", "Complete"}));
  std::vector<int> numbers;
  for (const auto& e : OfKind(events, "level")) numbers.push_back(e["number"]);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

TEST_F(AutopilotRunTest, PassengersPickedAtAStopArePaidAtADropStation) {
  const auto events = Play(1, 1);
  int boarded = 0;
  for (const auto& e : OfKind(events, "passengers")) boarded = std::max(boarded, e["count"].get<int>());
  ASSERT_GT(boarded, 0);
  // The first coins of a fresh profile are the drop's: the stored income (1) plus one, per passenger.
  int peak = 0;
  for (const auto& e : OfKind(events, "coins")) {
    const int balance = e["balance"];
    if (balance < peak) break;  // spending starts
    peak = balance;
  }
  EXPECT_EQ(peak, boarded * 2);
}

TEST_F(AutopilotRunTest, TheProfileCarriesTheLevelOverToTheNextRun) {
  Play(2, 1);
  const auto second = Play(1, 2);
  const auto levels = OfKind(second, "level");
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.front()["number"], 3);
}

}  // namespace
