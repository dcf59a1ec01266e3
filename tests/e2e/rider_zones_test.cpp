// Speed zones through the real game scene: the player's timing decides how many riders stay on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/tuning/tuning.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

struct LeftZoneCase {
  const char* name;
  float topSpeed;
  int ridersLost;
};

void PrintTo(const LeftZoneCase& c, std::ostream* os) { *os << c.name; }

class LeftZoneAtTopSpeed : public GameSceneTest, public ::testing::WithParamInterface<LeftZoneCase> {};

// Held all the way, the bus crosses the Left zone at its top speed: from 30 on two riders go.
TEST_P(LeftZoneAtTopSpeed, HoldingThroughTheZone) {
  const LeftZoneCase& c = GetParam();
  LoadGameWith([&] {
    engine::Prefs::SetInt(keys::LevelNumber, kLeftBend);
    engine::Prefs::SetFloat(keys::CurrentSpeed, c.topSpeed);
  });
  ASSERT_EQ(Level().index, kLeftBend);
  ASSERT_EQ(Riders().currentPessenger, 6);
  Play();

  ASSERT_TRUE(DriveTo(kLeftZoneCentre - 12.0));
  const float entrySpeed = Speed();
  ASSERT_TRUE(DriveTo(kLeftZoneCentre + 20.0));
  StepSeconds(0.2f);

  if (c.ridersLost > 0) {
    EXPECT_GE(entrySpeed, 30.0f);
    EXPECT_TRUE(log.Has("PessengerDrop"));
  } else {
    EXPECT_LT(entrySpeed, 30.0f);
  }
  EXPECT_EQ(Riders().currentPessenger, 6 - c.ridersLost);
  EXPECT_EQ(Riders().TotalPessenger, 6);
  EXPECT_EQ(TextOf(Riders().currentPes), std::to_string(6 - c.ridersLost));
  EXPECT_EQ(State(), GameState::Gameplay);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LeftZoneAtTopSpeed,
                         ::testing::Values(LeftZoneCase{"StartingSpeed", content::tuning::kStartTopSpeed, 0},
                                           LeftZoneCase{"UpgradedTo34", 34.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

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
  Play();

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
