/*
 * Pins down the maths conventions that other code relies on: which way positive angles turn, the
 * order in which Euler angles apply, and which helpers clamp. Angles are in degrees, and rotations
 * are mostly judged by where they send the axis vectors.
 */
#include <gtest/gtest.h>

#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Conventions, PositiveYawTurnsForwardTowardsRight) {
  ExpectNear(Euler(0, 90, 0) * vec3::forward, vec3::right);
  ExpectNear(Euler(90, 0, 0) * vec3::forward, vec3::down);  // positive pitch looks down
  ExpectNear(Euler(0, 0, 90) * vec3::right, vec3::up);
}

TEST(Conventions, EulerAppliesZThenXThenY) {
  const Quat q = Euler(30, 40, 50);
  // The rightmost factor acts first, so this rolls by 50, then pitches by 30, then yaws by 40.
  const Quat expected = AngleAxis(40, vec3::up) * AngleAxis(30, vec3::right) * AngleAxis(50, vec3::forward);
  // A quaternion and its negative are the same rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
}

TEST(Conventions, EulerRoundTripsIn0To360) {
  const Vec3 cases[] = {{10, 20, 30}, {350, 0, 0}, {0, 270, 0}, {45, 180, 300}, {80, 10, 5}};
  for (const Vec3& e : cases) ExpectNear(ToEuler(Euler(e)), e, 2e-3f);
  // Negative angles come back wrapped: -89 as 271 and -30 as 330.
  ExpectNear(ToEuler(Euler(-90 + 1, -30, 0)), {271, 330, 0}, 2e-3f);
}

TEST(Conventions, LookRotation) {
  ExpectNear(LookRotation({1, 0, 0}) * vec3::forward, {1, 0, 0});
  ExpectNear(LookRotation({0, 0, -1}) * vec3::up, {0, 1, 0});
  const Quat q = LookRotation({0, 0, 1}, {1, 0, 0});  // rolled so that +y points along +x
  ExpectNear(q * vec3::up, {1, 0, 0});
  ExpectNear(LookRotation({0, 0, 0}) * vec3::forward, vec3::forward);  // zero forward: identity
}

TEST(Conventions, InterpolationsClamp) {
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  // The factor 5 is clamped to 1, giving the full quarter turn.
  const Quat s = Slerp(Identity(), Euler(0, 90, 0), 5.0f);
  ExpectNear(s * vec3::forward, vec3::right);
  // The short way from 350 to 10 passes through 0: +20, not -340.
  EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
}

TEST(Conventions, ColourHelpers) {
  const Color c = Lerp(Color::Black(), Color::White(), 0.5f);
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  const Color red = HSVToRGB(0.0f, 1.0f, 1.0f);
  EXPECT_EQ(red, (Color{1, 0, 0, 1}));
}

}  // namespace
