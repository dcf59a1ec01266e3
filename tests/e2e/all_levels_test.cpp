// Every embedded level builds into the game scene and the autopilot completes it cleanly: from a
// fresh profile, and from profiles that start at later levels with the upgrades a player has by
// then (a top speed above the curve limit, so it has to let go before the curves). The runs are
// split by level range so CTest plays them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/app_options.hpp"
#include "app/run.hpp"
#include "content/autopilot/course.hpp"
#include "content/game_scenes.hpp"
#include "content/level_library.hpp"
#include "content/profile_folder.hpp"
#include "content/scenes/game_scene.hpp"
#include "content/scenes/level_root.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/core/log.hpp"
#include "tests/support/event_lines.hpp"
#include "engine/platform/headless.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/spline/spline.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/economy/pay_zone.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/bus_drop.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/zone_handler.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "tests/support/embedded_levels.hpp"
#include "tests/support/test_folder.hpp"

namespace {

namespace fs = std::filesystem;
namespace keys = Dovrane::StoredKeys;
using nlohmann::json;

const content::LevelLibrary& Library() { return holdline::testing::EmbeddedLevels(); }

TEST(AllLevels, TwelveAreEmbedded) {
  ASSERT_TRUE(Library().ok()) << Library().error();
  EXPECT_EQ(Library().count(), 12);
}

// The road shows wherever the bus runs: the curve through a hill's foot may swing below the
// points it passes through, and where it dips under the ground plane the grass covers the deck
// (only the rails show) and the bus's wheels sink into the grass.
TEST(AllLevels, EveryTrackKeepsAboveTheGround) {
  ASSERT_TRUE(Library().ok()) << Library().error();
  constexpr float kClearance = 0.02f;  // the deck's top over the grass at the least
  for (int i = 0; i < Library().count(); ++i)
    for (const content::TrackLayout& track : Library().at(i).tracks) {
      const engine::Spline curve(track.points);
      double lowestAt = 0.0;
      float lowest = std::numeric_limits<float>::max();
      std::uint32_t hint = 0;
      for (double d = 0.0; d <= curve.length(); d += 0.25) {
        const float y = curve.EvaluateAtDistance(d, &hint).position.y;
        if (y < lowest) lowest = y, lowestAt = d;
      }
      EXPECT_GE(lowest, content::look_tuning::kGroundHeight + kClearance)
          << Library().at(i).name << ", track " << track.name << ": at " << lowestAt << " units of "
          << curve.length() << " the road runs under the ground";
    }
}

// One level activated through the stored level number, in the real game scene.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, BuildsWithItsThingsOnItsTracks) {
  ASSERT_TRUE(Library().ok()) << Library().error();
  engine::LogCapture quiet;
  {
    const int index = GetParam();
    engine::Engine engine;
    engine::HeadlessDriver driver(engine);
    content::RegisterGameScenes(engine.scenes(), Library());
    engine::Prefs::SetInt(keys::LevelNumber, index);
    engine.scenes().LoadSceneNow(content::kGameScene);
    driver.Step();

    const content::LevelRoot* root = content::LevelRoot::active.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->index, index);
    const content::LevelLayout& layout = Library().at(index);
    const ReferenceManager& refs = *ReferenceManager::instance;
    EXPECT_EQ(refs.pessengerData->TotalPessenger, layout.riders());
    const auto* follower = refs.busController->GetComponent<engine::SplineFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->spline(), root->track.Get());
    EXPECT_EQ(follower->direction, index >= 8 ? engine::Spline::Backward : engine::Spline::Forward);

    // Every trigger of the level lies across one of its tracks, where the bus will meet it.
    content::Course course;
    course.Read(root->gameObject());
    std::vector<engine::Component*> triggers;
    auto collect = [&]<class T>(T*) {
      std::vector<T*> found;
      root->gameObject().GetComponentsInChildren<T>(found, true);
      triggers.insert(triggers.end(), found.begin(), found.end());
    };
    collect(static_cast<ZoneHandler*>(nullptr));
    collect(static_cast<BusStop*>(nullptr));
    collect(static_cast<BusDrop*>(nullptr));
    collect(static_cast<PayZone*>(nullptr));
    collect(static_cast<StartEnding*>(nullptr));
    EXPECT_EQ(triggers.size(), layout.zones.size() + layout.hurdles.size() + layout.busStops.size() +
                                   layout.dropStations.size() + layout.payZones.size() + 1);
    std::vector<engine::SplineComputer*> tracks;
    root->gameObject().GetComponentsInChildren<engine::SplineComputer>(tracks, true);
    for (const engine::Component* trigger : triggers) {
      bool met = false;
      for (const engine::SplineComputer* track : tracks)
        for (const content::Stretch& s : *course.StretchesOn(*track)) met = met || s.owner.Get() == trigger;
      EXPECT_TRUE(met) << trigger->gameObject().name() << " lies off every track";
    }

    // The end lies ahead of the start, with the whole level's own track between them.
    std::vector<content::StretchAhead> ahead;
    course.Ahead(*root->track, follower->distance(), follower->direction, 1e9, ahead);
    double end = -1.0;
    for (const auto& a : ahead)
      if (a.stretch->kind == content::StretchKind::End) end = a.from;
    EXPECT_GT(end, 0.5 * root->track->length());
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(0, 12),
                         [](const auto& info) { return "level_" + std::to_string(info.param + 1); });

// What a player has stored after some sessions.
struct Profile {
  int levelNumber = 0;
  float topSpeed = 20.0f;
  int capacity = 3;
  int income = 1;
  int coins = 0;
};

class AllLevelsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root = holdline::testing::FreshTestFolder("holdline_all_levels_");
  }
  void TearDown() override { fs::remove_all(root); }

  // Writes the store of a player who has come this far, at the prices the upgrades then cost.
  void WriteProfile(const Profile& p) {
    engine::Engine engine;
    content::OpenProfile(engine.System<engine::PrefsStore>(), root / "data");
    const int speedBuys = static_cast<int>((p.topSpeed - 20.0f) / 2.0f);
    engine::Prefs::SetInt(keys::Start, 1);
    engine::Prefs::SetInt(keys::TotalBus, 1);
    engine::Prefs::SetFloat(keys::CurrentSpeed, p.topSpeed);
    engine::Prefs::SetInt(keys::CurrentCapacity, p.capacity);
    engine::Prefs::SetInt(keys::Income, p.income);
    engine::Prefs::SetInt(keys::SpeedPrice, 12 + 8 * speedBuys);
    engine::Prefs::SetInt(keys::CapacityPrice, 10 + 8 * ((p.capacity - 3) / 3));
    engine::Prefs::SetInt(keys::IncomePrice, 15 + 10 * (p.income - 1));
    engine::Prefs::SetInt(keys::BusPrice, 50);
    engine::Prefs::SetInt(keys::Coins, p.coins);
    engine::Prefs::SetInt(keys::LevelNumber, p.levelNumber);
    engine::Prefs::Save();
  }

  // Plays `levels` levels with the autopilot on the profile; returns the events. With frameTimes,
  // the frames take those times in turn instead of the driver's even 1/60 s.
  std::vector<json> Play(int levels, std::vector<float> frameTimes = {}, content::EnvReader env = {}) {
    app::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = levels;
    options.seed = 1;  // the same draws every run
    options.dataDir = (root / "data").string();
    options.eventsFile = (root / "events.jsonl").string();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!env) env = [](const char*) -> const char* { return nullptr; };
    app::RunEnvironment environment{out, err, env, {}};
    if (!frameTimes.empty())
      environment.registerScenes = [frameTimes](engine::SceneManager& scenes,
                                                const content::LevelLibrary& levels) {
        content::GameScenes game = content::RegisterGameScenes(scenes, levels);
        game.autopilot = [pilot = game.autopilot, frameTimes,
                          frame = std::size_t{0}](engine::HeadlessDriver& d) mutable {
          d.SetFrameTime(frameTimes[frame++ % frameTimes.size()]);
          pilot(d);
        };
        return game;
      };
    const int code = app::RunHeadless(options, environment);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(code, 0);
    return holdline::testing::ReadEventLines<json>(options.eventsFile);
  }

  // Plays levels first..first+count-1 (numbers from 1) and checks each was completed cleanly.
  void ExpectCleanRuns(const std::vector<json>& events, int first, int count) {
    std::vector<int> numbers;
    std::vector<std::string> ends;
    int boarded = 0;
    for (const auto& e : events) {
      const std::string kind = e.value("event", "");
      if (kind == "level") numbers.push_back(e["number"]);
      if (kind == "state" && (e["state"] == "Complete" || e["state"] == "Fail")) ends.push_back(e["state"]);
      if (kind == "zone") {
        EXPECT_EQ(e["lost"], 0) << "level " << numbers.back() << ": " << e.dump();
      }
      if (kind == "passengers") boarded = std::max(boarded, e["count"].get<int>());
      if (kind == "end") {
        const auto& layout = Library().at(numbers.back() - 1);
        EXPECT_EQ(e["riders"], layout.riders()) << layout.file << " lost riders on the way";
      }
    }
    std::vector<int> expected;
    for (int i = 0; i < count; ++i) expected.push_back(first + i);
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(ends, std::vector<std::string>(static_cast<std::size_t>(count), "Complete"));
    EXPECT_GT(boarded, 0) << "nobody boarded a bus";
  }

  engine::LogCapture quiet;
  fs::path root;
};

// The pay zones paid off during the runs, in order.
std::vector<std::string> Unlocks(const std::vector<json>& events) {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.value("event", "") == "unlock") out.push_back(e["save"]);
  return out;
}

TEST_F(AllLevelsRun, LevelsOneToFourFromAFreshProfile) {
  const auto events = Play(4);
  ExpectCleanRuns(events, 1, 4);
  // The coins of the first two drops open the second level's shortcut, which the bus then takes.
  const auto unlocks = Unlocks(events);
  EXPECT_NE(std::find(unlocks.begin(), unlocks.end(), "L02Shortcut"), unlocks.end());
}

TEST_F(AllLevelsRun, LevelsFiveToEightWithATopSpeedAboveTheCurveLimit) {
  WriteProfile({.levelNumber = 4, .topSpeed = 32.0f, .capacity = 6, .income = 2, .coins = 10});
  ExpectCleanRuns(Play(4), 5, 4);
}

TEST_F(AllLevelsRun, BackwardLevelsNineToTwelveAtTopSpeed) {
  WriteProfile({.levelNumber = 8, .topSpeed = 36.0f, .capacity = 9, .income = 3, .coins = 120});
  const auto events = Play(4);
  ExpectCleanRuns(events, 9, 4);
  // A shortcut driven backwards: onto it at its far end, back onto the track at its near end.
  const auto unlocks = Unlocks(events);
  EXPECT_NE(std::find(unlocks.begin(), unlocks.end(), "L09Shortcut"), unlocks.end());
  // At this top speed the curves are only passed by letting go in time.
  float fastest = 0.0f;
  for (const auto& e : events)
    if (e.value("event", "") == "zone" && e["kind"] == "TopDown")
      fastest = std::max(fastest, e["speed"].get<float>());
  EXPECT_GT(fastest, 30.0f);
}

// The autopilot decides from the bus's speed and place each frame, not from a frame count: uneven
// frames (one fixed step in some, two in others) change nothing on the level that needs the most
// timing, at a top speed well above the curve limit.
TEST_F(AllLevelsRun, UnevenFramesKeepTheTimingOfTheDuskCoaster) {
  WriteProfile({.levelNumber = 7, .topSpeed = 36.0f, .capacity = 6, .income = 2, .coins = 0});
  ExpectCleanRuns(Play(1, {1.0f / 30.0f, 1.0f / 90.0f, 1.0f / 45.0f}), 8, 1);
}

// A slow browser's page plays fast runs as three even frames and one as long as the browser's
// (up to the third of a second the engine steps at most): the first-run bus, over the curve
// limit, is still let go in time before every curve.
TEST_F(AllLevelsRun, LongBrowserFramesKeepTheFirstLevelsClean) {
  ExpectCleanRuns(Play(2, {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 3.0f}), 1, 2);
}

// With the ad network set up, an interstitial shows after each completed level; the autopilot
// waits out its countdown and closes it, and plays on.
TEST_F(AllLevelsRun, FullScreenAdsAfterTheLevelsAreClosed) {
  static const std::string key(86, 'k');
  const auto events = Play(2, {}, [](const char* name) -> const char* {
    const std::string_view n(name);
    if (n == "HOLDLINE_AD_SDK_KEY") return key.c_str();
    if (n == "HOLDLINE_INTERSTITIAL_AD_UNIT_ID") return "fedcba9876543210";
    return nullptr;
  });
  ExpectCleanRuns(events, 1, 2);
  int shown = 0;
  for (const auto& e : events)
    if (e.value("event", "") == "service" && e.value("call", "") == "ShowInterstitial") ++shown;
  EXPECT_GE(shown, 1);
}

}  // namespace
