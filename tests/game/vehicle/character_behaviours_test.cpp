// The character behaviours on a character controller: path following with a sideways drag,
// swerving along z, walking with the floating joystick, and hopping on the jump key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "game/vehicle/free_movement_behaviour.hpp"
#include "game/vehicle/jump_behaviour.hpp"
#include "game/vehicle/path_movement_behaviour.hpp"
#include "game/vehicle/swerve_behavior.hpp"
#include "tests/game/vehicle/character_fixture.hpp"

using namespace Kestrova::CharacterController3;
using engine::Vec3;

namespace {

// onStep has to be set before the first fixed step, because calling an empty std::function throws.
class StepProbe : public engine::Component {
 public:
  std::function<void()> onStep;
  void FixedUpdate() override { onStep(); }
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PathMovementTest : public holdline::testing::CharacterTest {
 protected:
  // Built anew for each test. The path is 10 long and straight along z, and the range lets the
  // sideways offset go from -1 to 1.
  std::shared_ptr<PathMovementBehaviour> path = [] {
    auto p = std::make_shared<PathMovementBehaviour>();
    p->pathTemplate = engine::BezierPath::Through({{0, 0, 0}, {0, 0, 10}});
    p->xRange = Kestrova::RangeBy(0.0f, 1.0f, 1.0f);
    p->animationMultiplier = 1.5f;
    return p;
  }();
};

TEST_F(PathMovementTest, RunsAlongThePathAtItsPacePerStepKeepingItsHeight) {
  MakeCharacter(path, {0, 3, 0});  // one step
  // MakeCharacter has already run one step, so 49 more make 50 steps, or 1 s.
  driver.Step(49);
  EXPECT_NEAR(path->coveredDistance, 1.0f, 1e-4f);  // 2 x 0.01 a step
  // The path lies at height 0 and the character started at 3: only x and z are taken from the
  // path.
  ExpectNear(character().position(), {0, 3, 1});
  EXPECT_FLOAT_EQ(Value(), 1.0f);
  EXPECT_FLOAT_EQ(animator->speed, 1.5f);
}

TEST_F(PathMovementTest, TheSidewaysDragStaysWithinTheRange) {
  MakeCharacter(path);
  Press();
  const struct {
    float halfScreens;
    // Half a screen, 540 pixels, moves x by 1. The drags add up from the clamped value: 0.5, then
    // 5.5 cut to 1, then 1 - 0.25 = 0.75, then -9.25 cut to -1, and a drag of 0 keeps -1.
    float x;
  } drags[] = {{0.5f, 0.5f}, {5.0f, 1.0f}, {-0.25f, 0.75f}, {-10.0f, -1.0f}, {0.0f, -1.0f}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.halfScreens);
    DragBy(d.halfScreens * 540.0f);
    driver.Step();  // the next step applies the frame's drag
    EXPECT_NEAR(path->xOffset, d.x, 1e-4f);
    EXPECT_NEAR(character().position().x, d.x, 1e-3f);
  }
}

TEST_F(PathMovementTest, PastTheEndOfAShortPathItStaysAtTheEndPoint) {
  path->pathTemplate = engine::BezierPath::Through({{0, 0, 0}, {0, 0, 1}});
  MakeCharacter(path);
  driver.Step(99);
  // The covered distance goes on counting to 100 x 0.02 = 2 on a path of length 1; only the
  // position stops at the end.
  EXPECT_NEAR(path->coveredDistance, 2.0f, 1e-3f);
  ExpectNear(character().position(), {0, 0, 1});
}

TEST_F(PathMovementTest, TheRotationIsThePathsThenTheOffset) {
  const struct {
    Vec3 offset;
    // The second case fixes the order of the two rotations. Pitching about the world's x axis
    // would leave a forward of +x unchanged, while pitching about the path's own right turns it
    // down. The first case comes out the same in either order, since both turns are about y.
    Vec3 forward;
  } cases[] = {
      {{0, 90, 0}, {0, 0, -1}},  // +x, then a quarter turn further
      {{90, 0, 0}, {0, -1, 0}},  // pitched down about the path's own right
  };
  path->pathTemplate = engine::BezierPath::Through({{0, 0, 0}, {10, 0, 0}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset.x);
    path->pathRotationOffset = c.offset;
    // Each call builds another character and points controller at it, so character() is the one
    // made with this case's offset.
    MakeCharacter(path);
    ExpectNear(character().forward(), c.forward);
  }
}

TEST_F(PathMovementTest, OutOfControlItStandsStillAndTheAnimatorRests) {
  MakeCharacter(path);
  driver.Step(10);
  // The behaviour is still called after this, so it has to zero its velocity and the animator
  // value itself instead of leaving the last ones standing.
  controller->StopAllBehaviours();
  const Vec3 at = character().position();
  driver.Step(10);
  ExpectNear(character().position(), at);
  EXPECT_EQ(path->currentVelocity, engine::vec3::zero);
  EXPECT_EQ(Value(), 0.0f);
}

TEST_F(PathMovementTest, EachSetUpRestartsOnAFreshCopyOfThePath) {
  MakeCharacter(path);
  driver.Step(10);
  // Changes both the working path and the offset, so the checks below can tell a real reset from
  // values that were never touched. Init copies the template again, and the template keeps its own
  // points.
  path->runtimePath = engine::BezierPath::Through({{5, 0, 0}, {5, 0, 10}});
  path->xOffset = 0.5f;
  path->Init();
  EXPECT_EQ(path->coveredDistance, 0.0f);
  EXPECT_EQ(path->xOffset, 0.0f);
  EXPECT_EQ(path->runtimePath.controlPoints(), path->pathTemplate.controlPoints());
  // Init also takes control away; the controller has to run the behaviour again before it moves.
  EXPECT_FALSE(path->CanControl());
}

class SwerveTest : public holdline::testing::CharacterTest {
 protected:
  // The range allows x from -2 to 2 around the centre line.
  std::shared_ptr<SwerveBehavior> swerve = [] {
    auto s = std::make_shared<SwerveBehavior>();
    s->movementRange = Kestrova::RangeBy(0.0f, 2.0f, 2.0f);
    return s;
  }();
};

TEST_F(SwerveTest, RunsForwardAlongZAndTakesTheDraggedXWithinTheRange) {
  MakeCharacter(swerve, {0, 1, 0});
  driver.Step(49);
  ExpectNear(character().position(), {0, 1, 1});
  EXPECT_FLOAT_EQ(Value(), 1.0f);
  Press();
  const struct {
    float halfScreens;
    // Again 1 per half screen, added to the clamped value: 1, then 4 cut to 2, then 2 - 1.5 = 0.5,
    // then -9.5 cut to -2. Only x is compared, because z keeps growing during the drags.
    float x;
  } drags[] = {{1.0f, 1.0f}, {3.0f, 2.0f}, {-1.5f, 0.5f}, {-10.0f, -2.0f}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.halfScreens);
    DragBy(d.halfScreens * 540.0f);
    driver.Step();
    EXPECT_NEAR(character().position().x, d.x, 1e-3f);
  }
  EXPECT_NEAR(character().position().y, 1.0f, 1e-4f);
}

TEST_F(SwerveTest, OutOfControlItStandsStill) {
  MakeCharacter(swerve);
  controller->StopAllBehaviours();
  const Vec3 at = character().position();
  driver.Step(20);
  ExpectNear(character().position(), at);
  EXPECT_EQ(Value(), 0.0f);
}

class FreeMovementTest : public holdline::testing::CharacterTest {
 protected:
  // The speed of 3 shows up directly as the horizontal velocity. At 0.02 s a step the rotation
  // factor comes to 20, far above a full turn's share of 1.
  std::shared_ptr<FreeMovementBehaviour> walk = [] {
    auto w = std::make_shared<FreeMovementBehaviour>();
    w->forwardSpeed = 3.0f;
    w->rotationSpeed = 1000.0f;  // turns all the way in one step
    w->animatorSpeedFactor = 1.5f;
    return w;
  }();

  // Deflects the stick by (x, y) radii from a fresh touch; the reader sees it at the frame's end.
  void Deflect(float x, float y) {
    const engine::Vec2 base{500, 500};
    driver.PointerDown(base);
    // The press needs a frame of its own so that the stick takes its base there; the move after it
    // is then measured from that base.
    driver.Step();
    driver.PointerMove(base + engine::Vec2(x, y) * FreeMovementBehaviour::kJoystickRadius);
    driver.Step();
  }
  // Call it between two deflections, so that the next press starts a new touch with a new base.
  void Lift() {
    driver.PointerUp();
    driver.Step();
  }
};

TEST_F(FreeMovementTest, TheStickTurnsTheCharacterTowardsItsDirectionScreenUpBeingForward) {
  const struct {
    float x, y;
    Vec3 forward;
  } cases[] = {{0, 0.5f, {0, 0, 1}}, {0.5f, 0, {1, 0, 0}}, {-0.5f, 0, {-1, 0, 0}}, {0, -0.5f, {0, 0, -1}}};
  MakeCharacter(walk);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Deflect(c.x, c.y);
    // Deflect ends with the reader updated at the end of its frame, so the turn happens in this
    // step.
    driver.Step();
    ExpectNear(character().forward(), c.forward);
    Lift();
  }
  EXPECT_NE(JoyStickInput::instance, nullptr);
  // The static instance is the reader owned by this behaviour, not a separate one.
  EXPECT_EQ(JoyStickInput::instance, walk->joyStickInput.get());
  EXPECT_EQ(walk->joyStickInput->Radius(), 120.0f);
}

TEST_F(FreeMovementTest, WhileDeflectedItWalksForwardAndGravityKeepsWorking) {
  MakeCharacter(walk, {0, 10, 0}, true);
  EXPECT_EQ(Value(), 0.0f);
  EXPECT_FLOAT_EQ(animator->speed, 1.5f);
  Deflect(0.5f, 0);  // screen right
  driver.Step(2);    // the first of them still walks the old way, then it has turned
  const Vec3 v = body->velocity;
  EXPECT_NEAR(v.x, 3.0f, 1e-3f);
  EXPECT_NEAR(v.z, 0.0f, 1e-3f);
  // Gravity adds -0.1962 a step. Five steps have run by now (one in MakeCharacter, two in Deflect,
  // two above), which makes -0.981. The walk must therefore set only x and z and leave y to the
  // physics.
  const float fallen = -9.81f * 0.02f * static_cast<float>(engine.time().fixedStepCount);
  EXPECT_NEAR(v.y, fallen, 1e-2f);
  EXPECT_FLOAT_EQ(Value(), 1.0f);
  EXPECT_FLOAT_EQ(walk->currentRotation, 90.0f);
  Lift();
  driver.Step();
  EXPECT_NEAR(body->velocity.x, 0.0f, 1e-4f);
  EXPECT_NEAR(body->velocity.z, 0.0f, 1e-4f);
  // Letting go stops the horizontal motion, but the fall has gone on gaining speed.
  EXPECT_LT(body->velocity.y, fallen);
  EXPECT_FLOAT_EQ(Value(), 1.0f) << "falling is moving too";
  // With gravity off and the velocity cleared nothing moves the body any more, so the animator
  // value can drop to 0.
  body->useGravity = false;
  body->velocity = engine::vec3::zero;
  driver.Step();
  EXPECT_EQ(Value(), 0.0f);
}

TEST_F(FreeMovementTest, ASlowTurnTakesTheRotationSpeedsShareEachStep) {
  walk->rotationSpeed = 5.0f;  // a tenth of the way at 0.02 s a step
  MakeCharacter(walk);
  Deflect(0.5f, 0);
  driver.Step();
  // The turn is 90 degrees. The first step takes a tenth of it, 9; the second takes a tenth of the
  // remaining 81, 8.1, for 17.1 in all.
  EXPECT_NEAR(engine::Angle(character().rotation(), engine::Identity()), 9.0f, 0.05f);
  driver.Step();
  EXPECT_NEAR(engine::Angle(character().rotation(), engine::Identity()), 17.1f, 0.05f);
}

TEST_F(FreeMovementTest, OutOfControlItLeavesTheBodyAloneAndTheAnimatorRests) {
  MakeCharacter(walk, {0, 0, 0}, true);
  // Without gravity the velocity set below changes only if the behaviour writes to it.
  body->useGravity = false;
  controller->StopAllBehaviours();
  body->velocity = {1, 0, 0};
  Deflect(0.5f, 0);
  driver.Step();
  ExpectNear(body->velocity, {1, 0, 0});
  ExpectNear(character().forward(), {0, 0, 1});
  EXPECT_EQ(walk->currentVelocity, engine::vec3::zero);
  // The body is moving here, yet the value is 0: without control the animator rests whatever the
  // velocity is.
  EXPECT_EQ(Value(), 0.0f);
}

class JumpTest : public holdline::testing::CharacterTest {
 protected:
  // One fixed step of a hop as the probe saw it; intercept is the time in seconds since the hop
  // began, up to jumpDelay.
  struct Step {
    float intercept;
    bool jump;
    bool performing;
    float height;
  };

  std::shared_ptr<JumpBehaviour> hop = [] {
    auto j = std::make_shared<JumpBehaviour>();
    // Slopes of 4, 0 and -4 make this the parabola 4t(1 - t), with its top of 1 at t = 0.5. The
    // power of 2 scales that to a height of 2, and the delay stretches it over 0.6 s.
    j->animationCurve = engine::AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
    j->jumpPower = 2.0f;
    j->jumpDelay = 0.6f;
    return j;
  }();
  std::vector<Step> steps;

  void MakeJumper() {
    MakeCharacter(hop, {0, 1, 0});
    auto* probe = Make("Probe")->AddComponent<StepProbe>();
    // Captures the fixture by reference, so steps grows during every frame from here on; a test
    // clears it to start its record at a known point.
    probe->onStep = [this] {
      steps.push_back({hop->intercept, animator->GetBool("Jump"), hop->isPerformingJump,
                       animator->transform().localPosition().y});
    };
  }
  void PressSpace() {
    driver.PressKey(engine::Key::Space);
    driver.Step();
  }
};

TEST_F(JumpTest, TheModelHopsAlongTheCurveAndJumpClearsInTheSecondHalf) {
  MakeJumper();
  PressSpace();
  EXPECT_TRUE(hop->isPerformingJump);
  EXPECT_TRUE(animator->GetBool("Jump"));
  steps.clear();
  // 40 steps are 0.8 s, so the record also covers the time after the hop has ended.
  driver.Step(40);
  ASSERT_EQ(steps.size(), 40u);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.intercept);
    EXPECT_NEAR(s.height, 2.0f * hop->animationCurve.Evaluate(s.intercept / 0.6f), 1e-5f);
    // Half of the hop is at 0.3 s. The gap between 0.29 and 0.31 leaves the step at the boundary
    // unchecked, since summed floats may fall on either side of it.
    if (s.intercept < 0.29f) {
      EXPECT_TRUE(s.jump);
    }
    if (s.intercept > 0.31f) {
      EXPECT_FALSE(s.jump);
    }
    EXPECT_EQ(s.performing, s.intercept < 0.6f);
  }
  // The press frame left intercept at 0, so entry 14 is the fifteenth step: 15 x 0.02 = 0.3,
  // halfway along the curve.
  EXPECT_NEAR(steps[14].height, 2.0f, 1e-3f);  // the top, at 0.3 s
  // Exact, because the time is held at the duration and does not run past it.
  EXPECT_EQ(steps.back().intercept, 0.6f);
  EXPECT_EQ(steps.back().height, 0.0f);
  const auto ended = std::find_if(steps.begin(), steps.end(), [](const Step& s) { return !s.performing; });
  // 0.6 / 0.02 = 30 steps, give or take one for rounding. If the hop never ended, find_if would
  // return end() and the count would be 41.
  EXPECT_NEAR(static_cast<float>(ended - steps.begin() + 1), 30.0f, 1.0f) << "ends after 0.6 s";
  EXPECT_NEAR(character().position().y, 1.0f, 1e-5f) << "only the model hops";
}

TEST_F(JumpTest, TheKeyDoesNothingAgainUntilItsCooldownRunsOut) {
  MakeJumper();
  PressSpace();
  driver.Step(14);
  PressSpace();  // 0.3 s in: ignored
  // A restart would have put the time back to 0.
  EXPECT_GT(hop->intercept, 0.25f);
  driver.Step(20);
  EXPECT_FALSE(hop->isPerformingJump);
  driver.Step(5);  // past the cooldown
  PressSpace();
  EXPECT_TRUE(hop->isPerformingJump);
  // The hop begins after this frame's fixed step, so its time first advances in the next one.
  EXPECT_EQ(hop->intercept, 0.0f);
  EXPECT_TRUE(animator->GetBool("Jump"));
}

TEST_F(JumpTest, OutOfControlTheKeyIsIgnored) {
  MakeJumper();
  controller->StopAllBehaviours();
  PressSpace();
  driver.Step(5);
  EXPECT_FALSE(hop->isPerformingJump);
  EXPECT_FALSE(animator->GetBool("Jump"));
  EXPECT_EQ(animator->transform().localPosition().y, 0.0f);
}

TEST_F(JumpTest, AHopOfNoDurationEndsAtOnceWithoutNaN) {
  hop->jumpDelay = 0.0f;
  MakeJumper();
  PressSpace();
  driver.Step();
  EXPECT_FALSE(hop->isPerformingJump);
  EXPECT_FALSE(animator->GetBool("Jump"));
  // With no duration, time / duration would be 0 / 0. The exact comparison catches that, as NaN
  // equals nothing.
  EXPECT_EQ(animator->transform().localPosition().y, 0.0f);
}

}  // namespace
