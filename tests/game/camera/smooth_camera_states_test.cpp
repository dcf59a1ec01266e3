// The eight preset camera states driven directly, with the frame step set by the test: how each
// moves the rig root and the pivot, how it turns, and the field-of-view easing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/render/camera.hpp"
#include "game/camera/follow_cameras.hpp"
#include "game/camera/rotator_cameras.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// Tolerance for positions and lens angles. Rotations get the looser kDegTol, because they are
// compared as a single angle in degrees between two quaternions.
constexpr float kTol = 1e-3f;
constexpr float kDegTol = 0.05f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

class SmoothStatesFixture : public holdline::testing::EngineTest {
 protected:
  // Runs one update with this time step, which is also the engine's frame step.
  void Run(BaseCameraState& state, float deltaTime, bool withTarget = true, bool withPivot = true) {
    // Keeps the engine clock equal to the argument, so a state sees the same step whichever of the
    // two it reads.
    engine.time().deltaTime = deltaTime;
    // Target and pivot go in as pointers that may be null, which is how the tests stand in for a
    // scene that never set them. The root is a reference, so each state can rely on it.
    state.UpdateCamera(withTarget ? &target->transform() : nullptr, root->transform(),
                       withPivot ? &pivot->transform() : nullptr, deltaTime);
  }
  Transform& Root() { return root->transform(); }

  // Members initialise in declaration order, and the hierarchy depends on it: the pivot needs the
  // root's transform, and the lens needs the pivot's. Reordering these lines would read a pointer
  // that is not set yet.
  GameObject* target = Make("Target");
  GameObject* root = Make("Rig");
  GameObject* pivot = Make("Pivot", &root->transform());
  Camera* lens = Make("Lens", &pivot->transform())->AddComponent<Camera>();
};

// Follow states, followSpeed 4 and a step of 0.125 s (factor 0.5), lookSpeed 4 (factor 0.5);
// the target at (8, 6, 8) turned to yaw 30, the root at the origin, the pivot's goal (0, 2, -4).
struct FollowCase {
  const char* name;
  // A factory rather than a ready state, so each test builds its own instance and no eased values
  // carry over from another.
  std::function<std::shared_ptr<BaseCameraState>()> make;
  Vec3 root;  // the root's position after one update
  Quat goal;  // the rotation it turns halfway toward
  friend std::ostream& operator<<(std::ostream& os, const FollowCase& c) { return os << c.name; }
};

// Builds the factory for one row. The look speed is set before tune runs, so a row can still
// override it; an empty tune is skipped.
template <class State>
std::function<std::shared_ptr<BaseCameraState>()> Preset(std::function<void(State&)> tune = {}) {
  // Captures tune by copy, since the factory is called long after the parameter has gone.
  return [tune] {
    auto s = std::make_shared<State>();
    s->lookSpeed = 4.0f;
    if (tune) tune(*s);
    return s;
  };
}

// The target's x and z less one unit along the line from the origin. The target is sqrt(164) =
// 12.806 away, so this is 8 - 0.625 = 7.375, and an update at factor 0.5 leaves the root at 3.688.
// The height works the same way from 6: 5.531, then 2.766.
const float kRoot = 8.0f - 8.0f / std::sqrt(8.0f * 8.0f + 6.0f * 6.0f + 8.0f * 8.0f);

class SmoothFollowStatesTest : public SmoothStatesFixture,
                               public ::testing::WithParamInterface<FollowCase> {};

TEST_P(SmoothFollowStatesTest, EasesTheRootAndPivotAndTurns) {
  const FollowCase c = GetParam();
  const std::shared_ptr<BaseCameraState> state = c.make();
  state->SetPosOffset({0, 2, -4});
  state->SetLookOffset({0, 20, 0});
  target->transform().SetPosition({8, 6, 8});
  target->transform().SetRotation(Euler(0, 30, 0));

  Run(*state, 0.125f);
  ExpectNear(Root().position(), c.root);
  // The pivot eases in the root's local space, at the same factor as the root: half of (0, 2, -4).
  ExpectNear(pivot->transform().localPosition(), {0, 1, -2});
  // The root starts at identity, so one update at factor 0.5 covers half the goal. FollowCamera
  // aims for 45 + 20 = 65 degrees of yaw and gets to 32.5; FollowCameraPro aims for 30 + 20 = 50
  // and gets to 25. FollowCameraRotation takes the target's 30 without the look offset, while
  // SimpleFollow and the axis state take only the offset's 20.
  EXPECT_LT(Angle(Root().rotation(), Slerp(Identity(), c.goal, 0.5f)), kDegTol);
}

INSTANTIATE_TEST_SUITE_P(
    States, SmoothFollowStatesTest,
    ::testing::Values(
        // Yaw-only look from where the root has got to, (4, 3, 4): yaw 45, then the offset.
        FollowCase{"FollowCamera", Preset<FollowCamera>(), {4, 3, 4}, Euler(0, 45, 0) * Euler(0, 20, 0)},
        // One unit short of the target, turning with it.
        FollowCase{"FollowCameraPro",
                   Preset<FollowCameraPro>(),
                   {kRoot / 2.0f, (6.0f - 6.0f / std::sqrt(164.0f)) / 2.0f, kRoot / 2.0f},
                   Euler(0, 30, 0) * Euler(0, 20, 0)},
        FollowCase{"FollowCameraProAxisXZ",
                   Preset<FollowCameraProAxis>([](FollowCameraProAxis& s) {
                     // With Y left out the root keeps its own height, so the row expects (4, 0, 4)
                     // rather than (4, 3, 4).
                     s._axis = FollowCameraProAxis::AxisMask::X | FollowCameraProAxis::AxisMask::Z;
                   }),
                   {4, 0, 4},
                   Euler(0, 20, 0)},
        FollowCase{"FollowCameraRotation", Preset<FollowCameraRotation>(), {4, 3, 4}, Euler(0, 30, 0)},
        FollowCase{"SimpleFollow", Preset<SimpleFollow>(), {4, 3, 4}, Euler(0, 20, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

class SmoothCameraStatesTest : public SmoothStatesFixture {};

TEST_F(SmoothCameraStatesTest, ProAxisFollowsOnlyTheFlaggedAxes) {
  using Mask = FollowCameraProAxis::AxisMask;
  struct Case {
    Mask mask;
    Vec3 root;
  };
  // Each flagged axis covers half the way to (8, 6, 8) and each unflagged one stays at 0. The
  // empty mask must not be treated as all axes.
  const Case cases[] = {{Mask{}, {0, 0, 0}},
                        {Mask::X, {4, 0, 0}},
                        {Mask::Y | Mask::Z, {0, 3, 4}},
                        {Mask::X | Mask::Y | Mask::Z, {4, 3, 4}}};
  target->transform().SetPosition({8, 6, 8});
  for (const Case& c : cases) {
    // The root is shared by the cases, so it goes back to the origin; otherwise the second case
    // would ease from where the first one ended.
    Root().SetPosition(vec3::zero);
    FollowCameraProAxis state;
    state._axis = c.mask;
    Run(state, 0.125f);
    ExpectNear(Root().position(), c.root);
  }
}

TEST_F(SmoothCameraStatesTest, ProAxisWithNoFlagsMovesOnlyThePivotRotationAndLens) {
  FollowCameraProAxis state;
  state.SetPosOffset({0, 2, 0});
  state.SetLookOffset({30, 0, 0});
  target->transform().SetPosition({8, 6, 8});
  lens->SetFieldOfView(90.0f);
  // Five seconds in small steps, long enough for the easing to settle. The lens closes half its
  // gap in 0.5 s, as SmoothFovTest shows, so at that rate a 0.1 s step closes a tenth: the 30
  // degrees above the default shrink to 30 x 0.9^50, about 0.15, well under the bound of 61.
  for (int i = 0; i < 50; ++i) Run(state, 0.1f);
  ExpectNear(Root().position(), vec3::zero);
  ExpectNear(pivot->transform().localPosition(), {0, 2, 0});
  EXPECT_LT(Angle(Root().rotation(), Euler(30, 0, 0)), kDegTol);
  EXPECT_LT(lens->fieldOfView(), 61.0f);
}

TEST_F(SmoothCameraStatesTest, ProSettlesOneUnitShortOfTheTarget) {
  FollowCameraPro state;
  target->transform().SetPosition({3, 4, 12});
  // The target is 13 units away, so the goal lies 12 units along the line. Halving the gap a
  // hundred times leaves nothing measurable, and the unit-length dir is what holds the last unit
  // open.
  for (int i = 0; i < 100; ++i) Run(state, 0.125f);
  EXPECT_NEAR(Distance(Root().position(), target->transform().position()), 1.0f, kTol);
  EXPECT_NEAR(Magnitude(state.dir), 1.0f, kTol);

  // On the target itself there is no line of sight: it aims at the target.
  Root().SetPosition(target->transform().position());
  Run(state, 0.125f);
  ExpectNear(state.dir, vec3::zero);
  ExpectNear(Root().position(), target->transform().position());
}

struct SpinCase {
  const char* name;
  float rotateOffsetY;
  // Speed times step plus the offset: 30 x 0.5 = 15 degrees, or 20 with a y offset of 5.
  float yawPerUpdate;
  friend std::ostream& operator<<(std::ostream& os, const SpinCase& c) { return os << c.name; }
};

class SmoothRotatorTest : public SmoothStatesFixture, public ::testing::WithParamInterface<SpinCase> {};

// 30 degrees a second over 0.5 s steps; the x angle eases to 20 at factor 0.5.
TEST_P(SmoothRotatorTest, SpinsAndEasesItsTilt) {
  const SpinCase c = GetParam();
  RotatorCamera state;
  state.rotateSpeed = 30.0f;
  state.angleLerpSpeed = 1.0f;
  state.rotateOffset = {20, c.rotateOffsetY, 0};
  // Each update halves what is left to 20: 0 to 10, 10 to 15, 15 to 17.5.
  const float tilts[] = {10.0f, 15.0f, 17.5f};
  for (int i = 0; i < 3; ++i) {
    Run(state, 0.5f, /*withTarget=*/false, /*withPivot=*/false);
    EXPECT_NEAR(state.xValue, tilts[i], kTol);
    // Only x is eased; the y offset passes through whole from the first update.
    ExpectNear(state.offsetLerping, {tilts[i], c.rotateOffsetY, 0});
    // Yaw accumulates while tilt is replaced, so after three updates the row with the offset
    // stands at tilt 17.5 and yaw 60. Adding the tilt on top each time would give 42.5 instead.
    EXPECT_LT(Angle(Root().localRotation(), Euler(tilts[i], c.yawPerUpdate * static_cast<float>(i + 1), 0)),
              kDegTol)
        << i;
  }
  // The fixture's lens is on the rig, so the missing-lens report stays silent too.
  EXPECT_EQ(log.Lines().size(), 0u);  // needs neither target nor pivot
}

INSTANTIATE_TEST_SUITE_P(Offsets, SmoothRotatorTest,
                         ::testing::Values(SpinCase{"NoYawOffset", 0.0f, 15.0f},
                                           SpinCase{"YawOffsetAddedEveryUpdate", 5.0f, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothCameraStatesTest, FollowRotatorFollowsWhileSpinning) {
  FollowRotatorCamera state;
  state.rotateSpeed = 30.0f;
  state.SetPosOffset({0, 2, 0});
  target->transform().SetPosition({8, 0, 0});
  // One update does both jobs: the root and pivot go halfway, and the yaw turns 30 x 0.125 = 3.75
  // degrees.
  Run(state, 0.125f);
  ExpectNear(Root().position(), {4, 0, 0});
  ExpectNear(pivot->transform().localPosition(), {0, 1, 0});
  EXPECT_LT(Angle(Root().localRotation(), Euler(0, 3.75f, 0)), kDegTol);
}

struct TrailCase {
  const char* name;
  float rootYaw;
  float targetYaw;
  float step;  // damping 3 x step: 1 snaps, 0.5 goes halfway
  float yaw;   // the damped heading
  // The goal height is the target's 1 plus 5. From the root's 1, a snap reaches 6 and a half step
  // reaches 3.5.
  float height;
  friend std::ostream& operator<<(std::ostream& os, const TrailCase& c) { return os << c.name; }
};

class SmoothTrailTest : public SmoothStatesFixture, public ::testing::WithParamInterface<TrailCase> {};

// The target at (2, 1, 3), the root 1 unit up; distance 10, height 5.
TEST_P(SmoothTrailTest, TrailsBehindTheTargetAndLooksAtIt) {
  const TrailCase c = GetParam();
  SmoothCameraRotate state;
  state.heightDamping = 3.0f;
  target->transform().SetPosition({2, 1, 3});
  target->transform().SetRotation(Euler(0, c.targetYaw, 0));
  Root().SetPosition({0, 1, 0});
  Root().SetRotation(Euler(0, c.rootYaw, 0));
  lens->SetFieldOfView(90.0f);

  Run(state, c.step, /*withTarget=*/true, /*withPivot=*/false);
  // The root sits 10 units behind the damped heading, not behind the target's own. At yaw 45,
  // forward is (0.707, 0, 0.707), which gives x = 2 - 7.07 = -5.07 and z = 3 - 7.07 = -4.07.
  // Height is damped separately, so y is overwritten afterwards.
  Vec3 expected = Vec3{2, 1, 3} - (Euler(0, c.yaw, 0) * vec3::forward) * 10.0f;
  expected.y = c.height;
  ExpectNear(Root().position(), expected);
  // The aim is not damped: it points straight at the target from wherever the root has just
  // arrived.
  EXPECT_LT(Angle(Root().rotation(), LookRotation(Vec3{2, 1, 3} - expected)), kDegTol);
  EXPECT_EQ(lens->fieldOfView(), 90.0f);  // no lens easing
}

// The last two rows cross north. Halfway between 350 and 10 must be 0; a plain average of the
// numbers would give 180 and swing the camera round to the front.
INSTANTIATE_TEST_SUITE_P(Headings, SmoothTrailTest,
                         ::testing::Values(TrailCase{"Snaps", 0, 90, 1.0f / 3.0f, 90, 6},
                                           TrailCase{"Halfway", 0, 90, 1.0f / 6.0f, 45, 3.5f},
                                           TrailCase{"ShorterWayUp", 350, 10, 1.0f / 6.0f, 0, 3.5f},
                                           TrailCase{"ShorterWayDown", 10, 350, 1.0f / 6.0f, 0, 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothCameraStatesTest, TrailWithoutATargetDoesNothing) {
  SmoothCameraRotate state;
  Root().SetPosition({1, 2, 3});
  // Both pointers are null here, and unlike the follow states this one stays silent about it.
  Run(state, 0.5f, /*withTarget=*/false, /*withPivot=*/false);
  ExpectNear(Root().position(), {1, 2, 3});
  EXPECT_LT(Angle(Root().rotation(), Identity()), kDegTol);
  EXPECT_EQ(log.Lines().size(), 0u);
}

struct FovCase {
  const char* name;
  bool changeFOV;
  float lensFov;
  float step;
  float expected;
  friend std::ostream& operator<<(std::ostream& os, const FovCase& c) { return os << c.name; }
};

class SmoothFovTest : public SmoothStatesFixture, public ::testing::WithParamInterface<FovCase> {};

TEST_P(SmoothFovTest, EasesTheLensTowardTheChosenFieldOfView) {
  const FovCase c = GetParam();
  SimpleFollow state;
  state.changeFOV = c.changeFOV;
  lens->SetFieldOfView(c.lensFov);
  // At a factor of one half, 90 falls to 75 on the way to the default 60, and 60 rises to 75 on
  // the way to the target 90. In the clamped row the step is five times as long, a factor of 2.5
  // that would overshoot to 135 if it were not capped at 1.
  Run(state, c.step);
  EXPECT_NEAR(lens->fieldOfView(), c.expected, kTol);
  EXPECT_NEAR(state.currentFOV, c.expected, kTol);
  // The test never assigns cam, so the state has to find the lens below the root by itself.
  EXPECT_EQ(state.cam.Get(), lens);
}

INSTANTIATE_TEST_SUITE_P(Lens, SmoothFovTest,
                         ::testing::Values(FovCase{"BackToTheDefault", false, 90, 0.5f, 75},
                                           FovCase{"TowardTheTarget", true, 60, 2.0f, 75},
                                           FovCase{"RateClampedToOne", true, 60, 10.0f, 90},
                                           FovCase{"AtTheDefaultStays", false, 60, 0.5f, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmoothCameraStatesTest, ALensOnTheRootItselfIsUsed) {
  Camera* own = root->AddComponent<Camera>();
  own->SetFieldOfView(90.0f);
  SimpleFollow state;
  Run(state, 0.5f);
  // The root's own camera wins over the one under the pivot, which keeps its 60 degrees.
  EXPECT_EQ(state.cam.Get(), own);
  EXPECT_NEAR(own->fieldOfView(), 75.0f, kTol);
  EXPECT_NEAR(lens->fieldOfView(), 60.0f, kTol);
}

TEST_F(SmoothCameraStatesTest, MissingSceneReferencesAreReportedOnceAndHoldTheRig) {
  FollowCamera follow;
  Root().SetPosition({1, 0, 0});
  // Two updates with one expected message show that the report is not repeated every frame.
  Run(follow, 0.1f, /*withTarget=*/false);
  Run(follow, 0.1f, /*withTarget=*/false);
  ExpectNear(Root().position(), {1, 0, 0});
  EXPECT_EQ(log.Count("FollowCamera: no target is set; the camera stays where it is"), 1);

  SimpleFollow noPivot;
  Run(noPivot, 0.1f, /*withTarget=*/true, /*withPivot=*/false);
  EXPECT_EQ(log.Count("SimpleFollow: no pivot is set; the camera stays where it is"), 1);

  // No lens anywhere on the rig: the field of view is left alone, once reported.
  Destroy(&lens->gameObject());
  driver.Step();
  // A rotator needs neither target nor pivot, so the lens message is the one this part can draw
  // from it.
  RotatorCamera spin;
  Run(spin, 0.1f);
  Run(spin, 0.1f);
  EXPECT_EQ(log.Count("camera state: no camera lens on the rig; the field of view is left alone"), 1);
}

}  // namespace
