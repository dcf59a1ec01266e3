// The bus leans as it runs into a zone: into a bend, the way it turns, and nose up over a crest,
// then comes back level; the train behind it stays on the track.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/tuning/look_tuning.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/economy/stored_keys.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace lt = content::look_tuning;

struct LeanCase {
  const char* name;
  FixtureLevel level;
  engine::Vec3 lean;  // the body's local Euler angles at full lean
};
void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.name; }

class BusLean : public GameSceneTest, public ::testing::WithParamInterface<LeanCase> {};

// Euler degrees in -180..180.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

TEST_P(BusLean, IntoTheZoneAndBackLevel) {
  const LeanCase& c = GetParam();
  LoadGameWith([&] { engine::Prefs::SetInt(Dovrane::StoredKeys::LevelNumber, c.level); });
  engine::GameObject* body = Named("BusLean");
  ASSERT_NE(body, nullptr);
  ASSERT_NO_FATAL_FAILURE(Play());
  ASSERT_TRUE(DriveTo(kZoneCentre - 12.0));
  engine::Vec3 most{0.0f};
  ASSERT_TRUE(StepUntil(
      [&] {
        const engine::Vec3 e = body->transform().localEulerAngles();
        for (int a = 0; a < 3; ++a)
          if (std::abs(Signed(e[a])) > std::abs(most[a])) most[a] = Signed(e[a]);
        return Distance() >= kZoneCentre + 6.0;
      },
      5.0f));
  Release();
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(most[a], c.lean[a], 0.5f) << "axis " << a;
  StepSeconds(2.0f);
  const engine::Vec3 after = body->transform().localEulerAngles();
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(Signed(after[a]), 0.0f, 0.01f) << "axis " << a << " after the zone";
}

INSTANTIATE_TEST_SUITE_P(Zones, BusLean,
                         ::testing::Values(LeanCase{"LeftBend", kLeftBend, {0.0f, 0.0f, lt::kBusLean}},
                                           LeanCase{"RightBend", kRightBend, {0.0f, 0.0f, -lt::kBusLean}},
                                           LeanCase{"Crest", kUpHill, {lt::kBusCrestPitch, 0.0f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holdline::e2e
