// Speed zones through the real game scene: the player's timing decides how many riders stay on.
#include <gtest/gtest.h>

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
  EXPECT_EQ(TextOf("RidersAboard"), std::to_string(6 - c.ridersLost));
  EXPECT_EQ(State(), GameState::Gameplay);
}

INSTANTIATE_TEST_SUITE_P(Speeds, LeftZoneAtTopSpeed,
                         ::testing::Values(LeftZoneCase{"StartingSpeed", content::tuning::kStartTopSpeed, 0},
                                           LeftZoneCase{"UpgradedTo34", 34.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holdline::e2e
