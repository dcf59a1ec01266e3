// The speedometer reads the follow speed of the bus controller's first behaviour's follower and
// shows it, scaled, as a whole number and a needle angle.
#include "game/convoy/speedometer.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using Kestrova::CharacterController3::BusController;
using Kestrova::CharacterController3::CharacterBehaviour;

namespace {

// A behaviour that leaves the follow speed to the test.
class StillBehaviour : public CharacterBehaviour {
 public:
  // With both updates empty, a follow speed set by a test is still there when the speedometer
  // reads it in the next step.
  void DoUpdate() override {}
  void DoFixedUpdate() override {}
};

// The dial turns through 240 degrees, from 120 down to -120, so a higher speed means a smaller
// angle.
constexpr float kMaxSpeed = 30.0f;
constexpr float kMinAngle = 120.0f;
constexpr float kMaxAngle = -120.0f;

class SpeedometerTest : public holdline::testing::EngineTest {
 protected:
  std::shared_ptr<StillBehaviour> first = std::make_shared<StillBehaviour>();
  SplineFollower* follower = nullptr;
  SplineFollower* otherFollower = nullptr;
  Speedometer* meter = nullptr;
  Text* label = nullptr;
  RectTransform* needle = nullptr;

  // The registry, a bus on a long straight track driven by behaviour 0, a second follower that
  // must not be read, and the dial.
  void Build(bool withBus = true, float maxSpeed = kMaxSpeed) {
    engine.BeginBuild();
    auto* registry = Make("ReferenceManager")->AddComponent<ReferenceManager>();
    auto* track = Make("Track")->AddComponent<SplineComputer>();
    track->SetPoints({{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}});
    if (withBus) {
      GameObject* busObject = Make("Bus");
      follower = busObject->AddComponent<SplineFollower>();
      follower->SetSpline(track);
      auto* bus = busObject->AddComponent<BusController>();
      bus->behaviours = {first, std::make_shared<StillBehaviour>()};
      registry->busController = bus;
    }
    otherFollower = Make("Other")->AddComponent<SplineFollower>();
    otherFollower->SetSpline(track);
    // If this follower were read by mistake, the label would show 9 * 6 = 54.
    otherFollower->followSpeed = 9.0f;
    GameObject* dial = Make("Speedometer");
    meter = dial->AddComponent<Speedometer>();
    meter->maxSpeed = maxSpeed;
    meter->minSpeedArrowAngle = kMinAngle;
    meter->maxSpeedArrowAngle = kMaxAngle;
    label = Make("Label", &dial->transform())->AddComponent<Text>();
    needle = Make("Needle", &dial->transform())->AddComponent<RectTransform>();
    meter->speedLabel = label;
    meter->arrow = needle;
    engine.EndBuild();
  }

  // The rotations are compared by the angle between them, because an Euler reading is ambiguous:
  // -120 and 240 degrees are the same turn.
  void ExpectNeedleAt(float degrees) const {
    EXPECT_LT(Angle(needle->transform().localRotation(), Euler(0.0f, 0.0f, degrees)), 0.01f)
        << "needle at " << needle->transform().localEulerAngles().z << ", wanted " << degrees;
  }
};

TEST_F(SpeedometerTest, ShowsSixTimesTheFollowSpeedTruncatedAndTurnsTheNeedle) {
  // For 2.5 the speed is 15, half of 30, so the needle stands at 120 - 0.5 * 240 = 0. For 2.55 it
  // is 15.3: the label truncates to 15, but the needle uses the full value, 120 - 0.51 * 240 =
  // -2.4. For 1.25 the speed 7.5 shows as 7, where rounding would give 8.
  const struct {
    float followSpeed;
    const char* shown;
    float needle;
  } cases[] = {
      {0.0f, "0", kMinAngle},
      {2.5f, "15", kMinAngle + 0.5f * (kMaxAngle - kMinAngle)},
      {2.55f, "15", kMinAngle + (2.55f * 6.0f / kMaxSpeed) * (kMaxAngle - kMinAngle)},
      {1.25f, "7", kMinAngle + 0.25f * (kMaxAngle - kMinAngle)},
      {5.0f, "30", kMaxAngle},
      {12.0f, "72", kMaxAngle},  // beyond maxSpeed the needle stays at its end
      {-1.0f, "-6", kMinAngle},  // backing up: truncated toward zero, needle at rest
  };
  Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.followSpeed);
    follower->followSpeed = c.followSpeed;
    driver.Step();
    // The field keeps the scaled speed before truncation, 15.3 and not 15 in the third case.
    EXPECT_FLOAT_EQ(meter->speed, c.followSpeed * 6.0f);
    EXPECT_EQ(label->text(), c.shown);
    ExpectNeedleAt(c.needle);
  }
}

TEST_F(SpeedometerTest, FollowsTheSpeedFrameByFrame) {
  Build();
  follower->followSpeed = 1.0f;
  driver.Step();
  EXPECT_EQ(label->text(), "6");
  follower->followSpeed = 3.4f;
  driver.Step();
  EXPECT_EQ(label->text(), "20");
  // The follow speed has not changed since the last step, so the text comes back only if the label
  // is written every frame and not just on a change.
  label->SetText("stale");
  driver.Step();
  EXPECT_EQ(label->text(), "20");
}

TEST_F(SpeedometerTest, AbsentLabelAndNeedleAreSkipped) {
  Build();
  // Only the meter's references are cleared. The objects live on, so `label` and `needle` can
  // still be checked for having been left alone.
  meter->speedLabel.Reset();
  meter->arrow.Reset();
  follower->followSpeed = 2.0f;
  driver.Step();
  EXPECT_FLOAT_EQ(meter->speed, 12.0f);
  EXPECT_EQ(label->text(), "");
  // The needle is still unrotated. Had it been driven, a speed of 12 would put it at 120 - 0.4 *
  // 240 = 24 degrees.
  ExpectNeedleAt(0.0f);
}

TEST_F(SpeedometerTest, WithoutABusTheDialKeepsItsLastSpeedAndSaysSoOnce) {
  Build(/*withBus=*/false);
  // With no follower to read, nothing overwrites this value; three steps also show that the
  // message is not repeated each frame.
  meter->speed = 4.0f;
  driver.Step(3);
  EXPECT_FLOAT_EQ(meter->speed, 4.0f);
  EXPECT_EQ(label->text(), "");
  EXPECT_EQ(log.Count("Speedometer: no bus follower to read; the dial keeps its last speed"), 1);
}

TEST_F(SpeedometerTest, AMaxSpeedOfZeroGivesTheEndsOfTheDialNeverANaN) {
  Build(/*withBus=*/true, /*maxSpeed=*/0.0f);
  // The complaint is expected with the first step, not while the scene is built.
  EXPECT_FALSE(log.HasFragment("maxSpeed"));
  driver.Step();
  EXPECT_TRUE(log.HasFragment("Speedometer: maxSpeed"));
  ExpectNeedleAt(kMaxAngle);  // 0 is not below a maxSpeed of 0
  // This gives a speed of -6, which is below the maxSpeed of 0, so the needle goes to the low end.
  // Dividing by maxSpeed would have given 0 / 0 in the step before.
  follower->followSpeed = -1.0f;
  driver.Step();
  ExpectNeedleAt(kMinAngle);
}

}  // namespace
