// Speed zones through the real game scene: the player's timing decides how many riders stay on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "content/event_log.hpp"
#include "content/story/zone_watcher.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

// Thrown riders tumble out of the train as figures of this template.
constexpr std::string_view kTumbler = "TumblingRider";

struct FastZoneCase {
  const char* name;
  FixtureLevel level;
  float topSpeed;
  int ridersLost;
  engine::Vec3 launch;  // how far a thrown figure jumps
};
void PrintTo(const FastZoneCase& c, std::ostream* os) { *os << c.name; }

class FastZoneAtTopSpeed : public GameSceneTest, public ::testing::WithParamInterface<FastZoneCase> {
 protected:
  std::vector<engine::GameObject*> Tumblers() {
    std::vector<engine::GameObject*> out;
    for (const auto& o : engine().objects())
      if (o && o->IsAlive() && o->activeInHierarchy() && o->name() == kTumbler) out.push_back(o.get());
    return out;
  }
};

// Held all the way, the bus crosses the zone at its top speed: from 30 on two riders go, and
// their figures are launched the zone's way and gone five seconds later.
TEST_P(FastZoneAtTopSpeed, HoldingThroughTheZone) {
  const FastZoneCase& c = GetParam();
  LoadGameWith([&] {
    engine::Prefs::SetInt(keys::LevelNumber, c.level);
    engine::Prefs::SetFloat(keys::CurrentSpeed, c.topSpeed);
  });
  ASSERT_EQ(Level().index, c.level);
  ASSERT_EQ(Riders().currentPessenger, 6);
  ASSERT_NO_FATAL_FAILURE(Play());

  ASSERT_TRUE(DriveTo(kZoneCentre - 12.0));
  const float entrySpeed = Speed();
  std::vector<engine::Vec3> thrownFrom;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (thrownFrom.empty() && Riders().currentPessenger < 6)
          for (engine::GameObject* t : Tumblers()) thrownFrom.push_back(t->transform().position());
        return Distance() >= kZoneCentre + 20.0;
      },
      5.0f));
  Release();

  EXPECT_EQ(Riders().currentPessenger, 6 - c.ridersLost);
  EXPECT_EQ(Riders().TotalPessenger, 6);
  EXPECT_EQ(TextOf(Riders().currentPes), std::to_string(6 - c.ridersLost));
  EXPECT_EQ(State(), GameState::Gameplay);
  if (c.ridersLost == 0) {
    EXPECT_LT(entrySpeed, 30.0f);
    EXPECT_TRUE(Tumblers().empty());
    return;
  }
  EXPECT_GE(entrySpeed, 30.0f);
  ASSERT_EQ(thrownFrom.size(), 2u) << "one figure per thrown rider";

  StepSeconds(1.0f);  // the longest launch
  const std::vector<engine::GameObject*> tumblers = Tumblers();
  ASSERT_EQ(tumblers.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const engine::Vec3 moved = tumblers[i]->transform().position() - thrownFrom[i];
    EXPECT_NEAR(moved.x, c.launch.x, 0.5f) << "figure " << i;
    EXPECT_NEAR(moved.y, c.launch.y, 0.5f) << "figure " << i;
    EXPECT_NEAR(moved.z, c.launch.z, 0.5f) << "figure " << i;
  }
  StepSeconds(4.2f);
  EXPECT_TRUE(Tumblers().empty()) << "thrown figures last five seconds";
}

INSTANTIATE_TEST_SUITE_P(
    Zones, FastZoneAtTopSpeed,
    // The first-run bus is already too fast for a curve: holding through one costs riders.
    ::testing::Values(FastZoneCase{"LeftAt28", kLeftBend, 28.0f, 0, {}},
                      FastZoneCase{"LeftAtStartingSpeed", kLeftBend, content::tuning::kStartTopSpeed, 2, {5.0f, 0.0f, -5.0f}},
                      FastZoneCase{"LeftAt34", kLeftBend, 34.0f, 2, {5.0f, 0.0f, -5.0f}},
                      FastZoneCase{"RightAt34", kRightBend, 34.0f, 2, {-5.0f, 0.0f, -5.0f}},
                      FastZoneCase{"UpAt34", kUpHill, 34.0f, 2, {0.0f, 3.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

class ZoneStory : public GameSceneTest, public ::testing::WithParamInterface<float> {};

// The story's zone line tells the riders the zone threw off, those thrown as the bus's nose
// first touched it included.
TEST_P(ZoneStory, TheZoneLineCountsEveryRiderTheZoneThrew) {
  LoadGameWith([] {
    engine::Prefs::SetInt(keys::LevelNumber, kRightBend);
    engine::Prefs::SetFloat(keys::CurrentSpeed, GetParam());
  });
  engine::GameObject* watcher = engine::GameObject::Create("ZoneWatcher");
  engine::DontDestroyOnLoad(watcher);
  watcher->AddComponent<content::ZoneWatcher>();
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(DriveTo(kZoneCentre + 30.0));
  Release();

  std::vector<int> told;
  for (const content::LoggedEvent& e : content::EventLog::Get().events())
    if (e.kind == "zone") told.push_back(e.fields["lost"].get<int>());
  EXPECT_EQ(told, std::vector<int>{6 - Riders().currentPessenger});
  EXPECT_LT(Riders().currentPessenger, 6);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ZoneStory, ::testing::Values(31.0f, 40.0f, 48.0f));

struct TopDownCase {
  const char* name;
  bool releaseBefore;  // let go so that the bus coasts to a stop just inside the zone
  bool ridersLost;
};
void PrintTo(const TopDownCase& c, std::ostream* os) { *os << c.name; }

class TopDownZoneTiming : public GameSceneTest, public ::testing::WithParamInterface<TopDownCase> {};

// A TopDown zone wants speed: coasting into it after letting go too early throws riders off.
TEST_P(TopDownZoneTiming, ReleasingBeforeTheZone) {
  const TopDownCase& c = GetParam();
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kTopDownDrop); });
  ASSERT_EQ(Level().index, kTopDownDrop);
  ASSERT_NO_FATAL_FAILURE(Play());

  if (c.releaseBefore)
    ASSERT_TRUE(ReleaseToStopAt(kTopDownZoneStart + 4.0));
  else
    ASSERT_TRUE(DriveTo(kTopDownZoneStart + 30.0));
  Release();
  float speedAtFirstDrop = -1.0f;
  StepUntil(
      [&] {
        if (Riders().currentPessenger < 6 && speedAtFirstDrop < 0.0f) speedAtFirstDrop = Speed();
        return speedAtFirstDrop >= 0.0f || Speed() < 0.05f || Distance() > kTopDownZoneStart + 30.0;
      },
      10.0f);
  // Back on the throttle and out of the zone.
  ASSERT_TRUE(DriveTo(kTopDownZoneStart + 30.0));

  const int lost = 6 - Riders().currentPessenger;
  if (c.ridersLost) {
    ASSERT_GE(speedAtFirstDrop, 0.0f) << "nobody fell";
    EXPECT_LE(speedAtFirstDrop, 15.0f);
    EXPECT_GE(lost, 2);
    EXPECT_EQ(lost % 2, 0) << "riders go two at a time";
    EXPECT_TRUE(log.Has("Drop"));
  } else {
    EXPECT_EQ(lost, 0);
    EXPECT_FALSE(log.Has("Drop"));
  }
  EXPECT_EQ(Riders().TotalPessenger, 6);
}

INSTANTIATE_TEST_SUITE_P(Timing, TopDownZoneTiming,
                         ::testing::Values(TopDownCase{"HeldThrough", false, false},
                                           TopDownCase{"ReleasedJustBefore", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holdline::e2e
