/*
 * Checks how a bus body leans and how track hurdles act by stepping the driver and reading angles,
 * trail flags and log lines. Each test relies on a hook, extra, that adds the component under test
 * while the scene is built, so it has to be assigned before Load. The tilt tests then set a speed,
 * start a roll or pitch and sample the angles at times picked inside its phases: leaning, holding
 * and returning. The hurdle tests watch one trigger contact and one timed turn.
 */
#include "game/passengers/bus_tilt.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/passengers/hurdle.hpp"
#include "game/passengers/hurdle_animation.hpp"
#include "tests/game/passengers/track_scene.hpp"

using namespace engine;

namespace {

class BusTiltTest : public holdline::testing::TrackScene {
 protected:
  Ref<BusTilt> tilt;
  static constexpr float kTiltSpeed = 0.3f;

  void SetUp() override {
    TrackScene::SetUp();
    // Runs inside Load, after the base scene has made body, which it dereferences.
    extra = [this] {
      tilt = body->AddComponent<BusTilt>();
      tilt->tiltSpeed = kTiltSpeed;
    };
    Load();
    driver.Step();
  }
  // The body's lean as signed Euler degrees (x, y, z) in -180..180.
  Vec3 Lean() const {
    // A lean of -45 may be read back as 315; DeltaAngle(0, 315) gives -45, so left and right stay
    // distinguishable and compare directly.
    const Vec3 e = body->transform().localEulerAngles();
    return {DeltaAngle(0.0f, e.x), DeltaAngle(0.0f, e.y), DeltaAngle(0.0f, e.z)};
  }
  bool SkidMarks() const { return trails[0]->emitting || trails[1]->emitting; }
  // Measures all three axes together, so a lean about the wrong axis fails as well as a wrong
  // amount.
  static void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_LT(Distance(a, b), 0.05f) << a.x << ", " << a.y << ", " << a.z;
  }
};

TEST_F(BusTiltTest, BelowSpeedTenARollDoesNothing) {
  SetSpeed(9.9f);
  tilt->RightTilt();
  tilt->LeftTilt();
  // 0.4 s is longer than the 0.3 s tilt, so a lean that had started would show by now.
  driver.StepSeconds(kTiltSpeed + 0.1f);
  ExpectNear(Lean(), Vec3{0.0f});
  EXPECT_FALSE(log.Has("Tilt"));
  EXPECT_FALSE(log.Has("LeftTilt"));
}

TEST_F(BusTiltTest, ARollLeansTheBodyAboutItsForwardAxisAndReturnsToLevel) {
  struct Case {
    bool right;
    float lean;
    std::vector<std::string> lines;
  };
  // Both cases use the same component, so the second also shows that a new roll can start once the
  // first is level. The log lines are compared in order.
  for (const Case& c : {Case{true, -45.0f, {"Tilt"}}, Case{false, 45.0f, {"LeftTilt", "Tilt"}}}) {
    SetSpeed(10.0f);
    // Switched on by hand, so that finding them off later proves the roll did it.
    for (auto& t : trails) t->emitting = true;
    log.Clear();
    c.right ? tilt->RightTilt() : tilt->LeftTilt();
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines);

    // The samples fall at 0.35, 0.45, 0.6 and 0.9 s: the lean is reached at 0.3, held until 0.5,
    // and level again by 0.9.
    driver.StepSeconds(kTiltSpeed + 0.05f);
    ExpectNear(Lean(), Vec3{0.0f, 0.0f, c.lean});
    driver.StepSeconds(0.1f);  // holds the lean for 0.2 s
    ExpectNear(Lean(), Vec3{0.0f, 0.0f, c.lean});
    EXPECT_TRUE(SkidMarks());
    driver.StepSeconds(0.15f);  // on its way back
    EXPECT_FALSE(SkidMarks());
    EXPECT_GT(std::abs(Lean().z), 1.0f);
    driver.StepSeconds(kTiltSpeed);
    ExpectNear(Lean(), Vec3{0.0f});
  }
}

TEST_F(BusTiltTest, TheLeanFollowsTheAuthoredAngle) {
  tilt->maxTiltAngle = 20.0f;
  SetSpeed(25.0f);
  // A right roll takes the negative of maxTiltAngle, so 20 gives -20; the speed of 25 does not
  // scale it.
  tilt->RightTilt();
  driver.StepSeconds(kTiltSpeed + 0.05f);
  ExpectNear(Lean(), Vec3{0.0f, 0.0f, -20.0f});
}

TEST_F(BusTiltTest, APitchLeansAboutTheRightAxisReturnsAndAllowsRotationAgain) {
  SetSpeed(0.0f);  // a pitch has no speed test
  // Cleared first, so that the true value found later must come from the pitch itself.
  tilt->canRotate = false;
  tilt->UpDaown(20.0f);
  driver.StepSeconds(kTiltSpeed + 0.05f);
  ExpectNear(Lean(), Vec3{20.0f, 0.0f, 0.0f});
  driver.StepSeconds(0.2f);  // holds the pitch for 0.3 s
  ExpectNear(Lean(), Vec3{20.0f, 0.0f, 0.0f});
  EXPECT_FALSE(tilt->canRotate);
  driver.StepSeconds(0.3f);  // on its way back, 0.85 s after the pitch began
  EXPECT_TRUE(tilt->canRotate);
  EXPECT_GT(Lean().x, 0.01f);  // not level yet
  EXPECT_TRUE(SkidMarks());
  driver.StepSeconds(0.25f);  // 1.1 s: level again, skid marks stopped a second after the start
  ExpectNear(Lean(), Vec3{0.0f});
  EXPECT_FALSE(SkidMarks());
}

TEST_F(BusTiltTest, GameplayAllowsRotation) {
  EXPECT_FALSE(tilt->canRotate);
  GameController::changeGameState.Raise(GameState::Gameplay);
  EXPECT_TRUE(tilt->canRotate);
}

TEST_F(BusTiltTest, ABodyRemovedWhileTiltingEndsQuietly) {
  SetSpeed(20.0f);
  tilt->RightTilt();
  driver.StepSeconds(kTiltSpeed + 0.05f);  // the hold timer runs
  // The lean would start back at 0.5 s, so the second stepped below passes the moment when the
  // pending timer would have touched the destroyed body.
  Destroy(body.Get());
  driver.StepSeconds(1.0f);
  EXPECT_FALSE(tilt);
  EXPECT_EQ(log.ErrorCount(), 0);
  GameController::changeGameState.Raise(GameState::Gameplay);  // must not reach the freed tilt
}

class HurdleTest : public holdline::testing::TrackScene {};

TEST_F(HurdleTest, AHurdleEmitsItsIdIntoTheControllerThatTouchesItAndRecordsWhere) {
  Ref<Hurdle> hurdle;
  Ref<SplineFollower> carrier;
  extra = [&] {
    GameObject* cart = GameObject::Create("Cart");
    carrier = cart->AddComponent<SplineFollower>();
    // The extra level makes the hurdle search past its direct parent to find the follower.
    GameObject* holder = GameObject::Create("Holder", &cart->transform());
    GameObject* o = GameObject::Create("Hurdle", &holder->transform());
    o->transform().SetPosition({0.0f, 0.0f, 30.0f});
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4.0f, 4.0f, 1.0f};
    hurdle = o->AddComponent<Hurdle>();
    hurdle->id = "Bump";
  };
  Load();
  int bumps = 0;
  controller->AddEffect("Bump", std::make_shared<Kestrova::InteractSyetem::ActionEffect>([&] { ++bumps; }));
  driver.Step();
  EXPECT_EQ(hurdle->splineFOllwer, carrier.Get());

  // The recorded point is the bus position, z 29, and not the hurdle's own z 30.
  bus->transform().SetPosition({0.0f, 0.0f, 29.0f});
  driver.Step(2);
  EXPECT_EQ(bumps, 1);
  EXPECT_EQ(hurdle->effectPoint(), (Vec3{0.0f, 0.0f, 29.0f}));
  // The bus stays in contact, so an effect fired per frame would raise the count above 1.
  driver.Step(4);
  EXPECT_EQ(bumps, 1) << "only on entering";
}

TEST_F(HurdleTest, AHurdlesMovingPartTurnsOnceByItsAnglesFromWhereItStood) {
  Ref<HurdleAnimation> turn;
  Ref<GameObject> arm;
  extra = [&] {
    arm = GameObject::Create("Arm");
    // Starting at 30 tells a relative turn from an absolute one: 30 + 90 ends at 120, while
    // turning to the angle itself would end at 90.
    arm->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    turn = GameObject::Create("HurdleAnimation")->AddComponent<HurdleAnimation>();
    turn->taregt = {0.0f, 90.0f, 0.0f};
    turn->rotatingObject = arm;
    turn->rotatingSpeed = 0.5f;
  };
  Load();
  driver.StepSeconds(0.25f);
  const float midway = arm->transform().eulerAngles().y;
  // The bounds lie half a degree inside either end, which proves motion without fixing the easing
  // curve.
  EXPECT_GT(midway, 30.5f);
  EXPECT_LT(midway, 119.5f);
  driver.StepSeconds(0.3f);
  EXPECT_NEAR(arm->transform().eulerAngles().y, 120.0f, 0.05f);
  // Twice the turn's duration again, enough to reveal a repeat or a swing back.
  driver.StepSeconds(1.0f);
  EXPECT_NEAR(arm->transform().eulerAngles().y, 120.0f, 0.05f);
}

}  // namespace
