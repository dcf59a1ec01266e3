// Utility's transform operations: look-at with a dropped axis and an offset, rotation following,
// the object rotator's offsets and the fill-bar marker. The frame step is set directly.
#include "game/camera/utility_transform.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using Utility::Axis;

namespace {

// Degrees. Rotations are compared by the angle between them, so two different sets of Euler angles
// for the same turn count as equal.
constexpr float kDegTol = 0.05f;

class UtilityTransformFixture : public holdline::testing::EngineTest {
 protected:
  // No test here steps the engine, so the value written stays in force for all calls up to the
  // next SetFrameStep.
  void SetFrameStep(float seconds) { engine.time().deltaTime = seconds; }
  Transform& Trans() { return trans->transform(); }
  Transform& Target() { return target->transform(); }

  // Both objects start unrotated at the origin, and the tests count on it: a target position such
  // as (3, 4, 5) is then also the direction from Trans to it.
  GameObject* trans = Make("Trans");
  GameObject* target = Make("Target");
};

struct DropCase {
  const char* name;
  Axis axis;
  Vec3 direction;  // what is left of (3, 4, 5)
  // GoogleTest prints the parameter through this operator when a case fails, so the report shows
  // the case's name.
  friend std::ostream& operator<<(std::ostream& os, const DropCase& c) { return os << c.name; }
};

class UtilityLookAtTest : public UtilityTransformFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(UtilityLookAtTest, TurnsAlongTheDirectionWithTheAxisDropped) {
  const DropCase c = GetParam();
  // 0.5 s times the speed of 2 gives an easing factor of 1, so each single call below lands on its
  // goal and can be compared with it directly.
  SetFrameStep(0.5f);
  Target().SetPosition({3, 4, 5});
  Utility::LookAt(Trans(), Target(), vec3::zero, 2.0f, c.axis);
  EXPECT_LT(Angle(Trans().rotation(), LookRotation(c.direction)), kDegTol);

  // The offset turns the look further, in the look's own frame.
  Trans().SetRotation(Identity());
  const Vec3 offset{0, 90, 0};
  Utility::LookAt(Trans(), Target(), offset, 2.0f, c.axis);
  // The order of the product matters: the offset stands on the right, so it turns about the look's
  // own axes. In the Y case both turns are about the vertical and a swapped product would pass;
  // the other cases pitch the look and would show it.
  EXPECT_LT(Angle(Trans().rotation(), LookRotation(c.direction) * Euler(offset)), kDegTol);

  // The point form follows the same direction rule.
  Trans().SetRotation(Identity());
  Utility::LookAt(Trans(), Vec3{3, 4, 5}, 2.0f, c.axis);
  EXPECT_LT(Angle(Trans().rotation(), LookRotation(c.direction)), kDegTol);
}

// An Axis value outside the enum drops nothing, so the last case keeps the full (3, 4, 5). The
// case names become part of the test names and must stay unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Axes, UtilityLookAtTest,
                         ::testing::Values(DropCase{"X", Axis::X, {0, 4, 5}},
                                           DropCase{"Y", Axis::Y, {3, 0, 5}},
                                           DropCase{"Z", Axis::Z, {3, 4, 0}},
                                           DropCase{"Unknown", static_cast<Axis>(7), {3, 4, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

class UtilityTransformTest : public UtilityTransformFixture {};

TEST_F(UtilityTransformTest, LookAtEasesByTheFrameStepTimesTheSpeed) {
  Target().SetPosition({10, 0, 0});  // yaw 90 from the origin
  // The factor is 0.25 * 2 = 0.5, so one call covers half of the 90 degrees and stops at yaw 45.
  SetFrameStep(0.25f);
  Utility::LookAt(Trans(), Target(), vec3::zero, 2.0f, Axis::Y);
  EXPECT_LT(Angle(Trans().rotation(), Euler(0, 45, 0)), kDegTol);
}

TEST_F(UtilityTransformTest, LookAtATargetInTheSamePlaceLeavesTheRotation) {
  // With speed 5 the factor is at its limit, so if a zero direction were turned into some default
  // look, the rotation would jump all the way to it.
  SetFrameStep(1.0f);
  const Quat start = Euler(10, 20, 30);
  Trans().SetRotation(start);
  Utility::LookAt(Trans(), Target(), vec3::zero, 5.0f, Axis::Y);
  EXPECT_LT(Angle(Trans().rotation(), start), kDegTol);

  // Straight above is the same place once the height is dropped.
  Target().SetPosition({0, 8, 0});
  // The offset must not be applied by itself either: without a direction the call changes nothing,
  // although 90 degrees of offset are given.
  Utility::LookAt(Trans(), Target(), Vec3{0, 90, 0}, 5.0f, Axis::Y);
  EXPECT_LT(Angle(Trans().rotation(), start), kDegTol);
}

TEST_F(UtilityTransformTest, LookAtARotationAndFollowRotationEaseTowardTheirGoal) {
  // Factor 0.1 * 5 = 0.5 for the first two calls. The first goes halfway to yaw 80; the second has
  // the goal 60 + 20 = 80 and also stops at 40.
  SetFrameStep(0.1f);
  Utility::LookAt(Trans(), Euler(0, 80, 0), 5.0f);
  EXPECT_LT(Angle(Trans().rotation(), Euler(0, 40, 0)), kDegTol);

  Trans().SetRotation(Identity());
  Target().SetRotation(Euler(0, 60, 0));
  Utility::FollowRotation(Trans(), Target(), Vec3{0, 20, 0}, 5.0f);
  EXPECT_LT(Angle(Trans().rotation(), Euler(0, 40, 0)), kDegTol);
  Utility::FollowRotation(Trans(), Target(), Vec3{0, 20, 0}, 100.0f);  // factor clamped to 1
  EXPECT_LT(Angle(Trans().rotation(), Euler(0, 80, 0)), kDegTol);
}

struct RotatorCase {
  const char* name;
  Axis axis;
  Vec3 first;   // local Euler angles after one call
  Vec3 second;  // and after another
  friend std::ostream& operator<<(std::ostream& os, const RotatorCase& c) { return os << c.name; }
};

class UtilityRotatorTest : public UtilityTransformFixture,
                           public ::testing::WithParamInterface<RotatorCase> {};

// From local angles (5, 15, 25), 10 degrees a call, offset (1, 2, 3).
TEST_P(UtilityRotatorTest, AdvancesTheAxisAndAppliesTheOffset) {
  const RotatorCase c = GetParam();
  SetFrameStep(0.5f);
  Trans().SetLocalRotation(Euler(5, 15, 25));
  Utility::ObjectRotator(Trans(), 20.0f, c.axis, Vec3{1, 2, 3});
  EXPECT_LT(Angle(Trans().localRotation(), Euler(c.first)), kDegTol);
  // The second call shows whether the offset is added once or on every call; after one call the
  // two would look the same.
  Utility::ObjectRotator(Trans(), 20.0f, c.axis, Vec3{1, 2, 3});
  EXPECT_LT(Angle(Trans().localRotation(), Euler(c.second)), kDegTol);
}

// The turned axis gets its old angle plus the step plus the offset, the other two are set to the
// offset's values. X: 5 + 10 + 1 = 16, then 16 + 10 + 1 = 27. Z leaves out its own offset: 25 + 10
// = 35, then 45. An unknown axis does not even apply the offset.
INSTANTIATE_TEST_SUITE_P(
    Axes, UtilityRotatorTest,
    ::testing::Values(RotatorCase{"XAddsTheOffsetEveryCall", Axis::X, {16, 2, 3}, {27, 2, 3}},
                      RotatorCase{"YAddsTheOffsetEveryCall", Axis::Y, {1, 27, 3}, {1, 39, 3}},
                      RotatorCase{"ZIgnoresTheGivenZ", Axis::Z, {1, 2, 35}, {1, 2, 45}},
                      RotatorCase{"UnknownDoesNothing", static_cast<Axis>(5), {5, 15, 25}, {5, 15, 25}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without an offset the other two angles are kept, whereas a given offset replaces them. Each call
// turns by 40 * 0.5 = 20 degrees, so yaw goes from 350 to 370, which is 10, and the negative speed
// takes it back.
TEST_F(UtilityTransformTest, ObjectRotatorWithoutOffsetKeepsTheOtherAngles) {
  SetFrameStep(0.5f);
  Trans().SetLocalRotation(Euler(10, 350, 20));
  Utility::ObjectRotator(Trans(), 40.0f, Axis::Y);  // past a full turn
  EXPECT_LT(Angle(Trans().localRotation(), Euler(10, 10, 20)), kDegTol);
  Utility::ObjectRotator(Trans(), -40.0f, Axis::Y);
  EXPECT_LT(Angle(Trans().localRotation(), Euler(10, 350, 20)), kDegTol);
  Utility::ObjectRotator(Trans(), 40.0f, Axis::X);
  EXPECT_LT(Angle(Trans().localRotation(), Euler(30, 350, 20)), kDegTol);
  Utility::ObjectRotator(Trans(), 40.0f, static_cast<Axis>(-1));
  EXPECT_LT(Angle(Trans().localRotation(), Euler(30, 350, 20)), kDegTol);
}

TEST_F(UtilityTransformTest, ObjectRotatorTurnsTheLocalRotationUnderARotatedParent) {
  SetFrameStep(1.0f);
  GameObject* parent = Make("Parent");
  parent->transform().SetRotation(Euler(0, 90, 0));
  // The false keeps the local rotation at identity, so Trans takes on the parent's yaw of 90.
  // After the call the local yaw is 30 and the world yaw 90 + 30 = 120.
  Trans().SetParent(&parent->transform(), false);
  Utility::ObjectRotator(Trans(), 30.0f, Axis::Y);
  EXPECT_LT(Angle(Trans().localRotation(), Euler(0, 30, 0)), kDegTol);
  EXPECT_LT(Angle(Trans().rotation(), Euler(0, 120, 0)), kDegTol);
}

struct MarkerCase {
  const char* name;
  Axis axis;
  Vec3 expected;  // the marker's local position
  friend std::ostream& operator<<(std::ostream& os, const MarkerCase& c) { return os << c.name; }
};

class UtilityMarkerTest : public UtilityTransformFixture, public ::testing::WithParamInterface<MarkerCase> {};

// A 400 x 50 bar filled to 0.5, the marker 10 units short of the end, starting at (7, 8, 9).
TEST_P(UtilityMarkerTest, PlacesTheMarkerAtTheEndOfTheFill) {
  const MarkerCase c = GetParam();
  GameObject* canvas = Make("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<RectTransform>();
  GameObject* barObject = Make("Bar", &canvas->transform());
  auto* bar = barObject->AddComponent<RectTransform>(RectTransformDesc{.sizeDelta = {400.0f, 50.0f}});
  GameObject* edgeObject = Make("Edge", &barObject->transform());
  auto* edge = edgeObject->AddComponent<RectTransform>();
  // Three different non-zero values make it visible which coordinates the call keeps, which it
  // sets and which it clears.
  edgeObject->transform().SetLocalPosition({7, 8, 9});

  Utility::FollowAnchoredPosition(*edge, 0.5f, *bar, 10.0f, c.axis);
  const Vec3 p = edgeObject->transform().localPosition();
  EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
  EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
  EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
}

// Along X the marker goes to 400 * 0.5 - 10 = 190 and keeps y; along Y to 50 * 0.5 - 10 = 15 and
// keeps x. Both set z to 0, while Axis::Z leaves even z at 9.
INSTANTIATE_TEST_SUITE_P(Axes, UtilityMarkerTest,
                         ::testing::Values(MarkerCase{"AlongTheWidth", Axis::X, {190, 8, 0}},
                                           MarkerCase{"AlongTheHeight", Axis::Y, {7, 15, 0}},
                                           MarkerCase{"ZDoesNothing", Axis::Z, {7, 8, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
