// The speed gauge's safe band spans the zone rules' limits in the gauge's own unit, on whatever
// dial the top speed gives it.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/gauge_band.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/speedometer.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/passengers/zone_rules.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

class GaugeBandTest : public GameSceneTest, public ::testing::WithParamInterface<float> {};

float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

TEST_P(GaugeBandTest, SpansTheZoneLimitsOnTheDial) {
  const float topSpeed = GetParam();
  LoadGameWith([&] { engine::Prefs::SetFloat(Dovrane::StoredKeys::CurrentSpeed, topSpeed); });
  ASSERT_NO_FATAL_FAILURE(Play());
  StepSeconds(0.1f);
  engine::GameObject* meter = Named("Speedometer");
  ASSERT_NE(meter, nullptr);
  const auto* gauge = meter->GetComponent<Speedometer>();
  const auto* band = meter->GetComponent<content::GaugeBand>();
  ASSERT_TRUE(gauge && band);
  ASSERT_GE(band->marks.size(), 2u);
  // Where the needle points at each limit is where the band begins and ends.
  const auto needleAt = [&](float v) {
    return gauge->minSpeedArrowAngle +
           std::min(v / gauge->maxSpeed, 1.0f) * (gauge->maxSpeedArrowAngle - gauge->minSpeedArrowAngle);
  };
  EXPECT_NEAR(Signed(band->marks.front()->transform().localEulerAngles().z), needleAt(zone_rules::kSlowest), 0.01f);
  EXPECT_NEAR(Signed(band->marks.back()->transform().localEulerAngles().z), needleAt(zone_rules::kFastest), 0.01f);
  EXPECT_EQ(band->lowLabel->gameObject().GetComponent<engine::Text>()->text(), "15");
  EXPECT_EQ(band->highLabel->gameObject().GetComponent<engine::Text>()->text(), "30");
  // The needle at 30 on the dial points at the band's end, in the number's own unit.
  EXPECT_GE(gauge->maxSpeed, topSpeed);
}

INSTANTIATE_TEST_SUITE_P(TopSpeeds, GaugeBandTest, ::testing::Values(20.0f, 64.0f));

}  // namespace
}  // namespace holdline::e2e
